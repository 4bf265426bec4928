// The hex view: the layout pass and a full-screen render of the client image, for a small and a
// huge buffer. A render touches only the rows in view, so both sizes must cost the same.
#include "hexview/hex_view_client_image.h"
#include "hexview/hex_view_ctrl.h"
#include "hexview/hex_view_scroll_controller.h"

#include <QApplication>
#include <QGuiApplication>

#include <benchmark/benchmark.h>

#include <sys/mman.h>

using hexview::CHexViewCtrl;
using hexview::HexCellFont;
using hexview::HexClientImage;
using hexview::HexPaintState;
using hexview::MakeHexViewColours;

namespace {

// Zero pages the kernel hands out on first touch: a 1 GiB buffer costs only what is read.
class AnonymousBuffer {
public:
    explicit AnonymousBuffer(size_t size) : m_size(size) {
        void* memory = ::mmap(nullptr, size, PROT_READ | PROT_WRITE,
                              MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
        m_data = memory == MAP_FAILED ? nullptr : static_cast<uint8_t*>(memory);
    }
    ~AnonymousBuffer() {
        if (m_data != nullptr)
            ::munmap(m_data, m_size);
    }
    uint8_t* data() const { return m_data; }

private:
    size_t m_size;
    uint8_t* m_data;
};

constexpr int kWidth = 1920;
constexpr int kHeight = 1080;

struct FullScreenView {
    explicit FullScreenView(uint32_t size) : buffer(size), view(nullptr) {
        view.resize(kWidth, kHeight);
        view.SetAddressDigits(8);
        view.SetShowAddress(true);
        view.SetShowText(true);
        view.SetBytesPerRow(32, true);
        view.show();
        view.SetData({buffer.data(), size});
        // Something to frame and to select, as the application always has.
        view.SetHighlight(common::ByteRange::FromEnds(size / 2, size / 2 + 200), true);
        view.SetSelection(size / 2 + 100, size / 2 + 400, false);
        Layout();
        QApplication::processEvents();
        image.SetCellFont(HexCellFont(view.Settings().font));
    }
    // A layout pass, as every setting that moves the cells runs one; setting the address digits
    // again runs it even when they stay the same.
    void Layout() { view.SetAddressDigits(8); }
    // What a paint of the whole client area draws: the view's state, into an image like its own.
    void Render() {
        const HexPaintState state{view.GetLayout(),    view.Settings(),
                                  view.Model().Data(), view.Model().Size(),
                                  view.Highlight(),    view.Cursor().Selection(),
                                  view.hasFocus(),     view.viewport()->size()};
        image.Render(state, 1.0);
    }
    AnonymousBuffer buffer;
    CHexViewCtrl view;
    HexClientImage image{MakeHexViewColours(QGuiApplication::palette())};
};

uint32_t BufferSize(const benchmark::State& state) {
    return static_cast<uint32_t>(state.range(0));
}

void BM_CalculateLayout(benchmark::State& state) {
    FullScreenView screen(BufferSize(state));
    for (auto _ : state)
        screen.Layout();
}
BENCHMARK(BM_CalculateLayout)->Arg(1 << 10)->Arg(1 << 30);

void BM_FullScreenPaint(benchmark::State& state) {
    FullScreenView screen(BufferSize(state));
    for (auto _ : state)
        screen.Render();
}
BENCHMARK(BM_FullScreenPaint)->Arg(1 << 10)->Arg(1 << 30)->Unit(benchmark::kMillisecond);

void BM_ScrollToEndAndPaint(benchmark::State& state) {
    FullScreenView screen(BufferSize(state));
    bool atEnd = false;
    for (auto _ : state) {
        screen.view.Scroller().ScrollToLine(atEnd ? 0 : UINT32_MAX);
        screen.Render();
        atEnd = !atEnd;
    }
}
BENCHMARK(BM_ScrollToEndAndPaint)->Arg(1 << 30)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
