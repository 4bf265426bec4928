/*
 * Builds shared, immutable font objects and reads them back through handles. The stock fonts live
 * in function-local statics, while the other two factories allocate a fresh object on each call,
 * so two handles made from equal input still compare unequal. Each object pairs the QFont with a
 * description fixed at creation, and the accessors fall back to defaults when the handle holds
 * none.
 */
#include "platform/font_handle.h"

#include "platform/fixed_pitch_font.h"

#include <QFontDatabase>

namespace platform {

struct CFontHandle::Object {
    QFont font;
    CFontDescription description;
    bool stock = false;
};

namespace {

// QFont answers -1 for the size unit it was not given: a font set to 12 pixels is described with
// pointSize -1 and pixelSize 12, which FromDescription turns back into pixels.
CFontDescription Describe(const QFont& font, bool fixedPitch) {
    CFontDescription description;
    description.family = font.family();
    description.pointSize = font.pointSizeF();
    description.pixelSize = font.pixelSize();
    description.weight = font.weight();
    description.italic = font.italic();
    description.fixedPitch = fixedPitch;
    return description;
}

} // namespace

// The first call builds both objects, whichever id it asks for, and needs a running
// QGuiApplication for the font database.
CFontHandle CFontHandle::Stock(StockFontId id) {
    // The fixed system font is fixed-pitch by its role; when the desktop names a face whose glyphs
    // differ in width, a monospaced one stands in, since every cell is laid out from one advance.
    static const std::shared_ptr<const Object> ansiFixed = [] {
        const QFont font = UsableFixedFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
        return std::make_shared<const Object>(Object{font, Describe(font, true), true});
    }();
    static const std::shared_ptr<const Object> systemFixed = [] {
        const QFont font = UsableFixedFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
        return std::make_shared<const Object>(Object{font, Describe(font, true), true});
    }();
    // The two objects are built alike but stay distinct, so handles for the two ids compare
    // unequal. Any id other than SYSTEM_FIXED_FONT gets the ANSI object.
    return CFontHandle(id == SYSTEM_FIXED_FONT ? systemFixed : ansiFixed);
}

CFontHandle CFontHandle::FromDescription(const CFontDescription& description) {
    QFont font(description.family);
    // Pixels win when both sizes are set; when neither is positive, the QFont keeps its default
    // size.
    if (description.pixelSize > 0)
        font.setPixelSize(description.pixelSize);
    else if (description.pointSize > 0)
        font.setPointSizeF(description.pointSize);
    font.setWeight(static_cast<QFont::Weight>(description.weight));
    font.setItalic(description.italic);
    font.setFixedPitch(description.fixedPitch);
    // Stores the description as the caller gave it, not as the font resolves.
    return CFontHandle(std::make_shared<const Object>(Object{font, description, false}));
}

CFontHandle CFontHandle::FromFont(const QFont& font) {
    const bool fixedPitch = HasUniformAdvances(font);
    return CFontHandle(
        std::make_shared<const Object>(Object{font, Describe(font, fixedPitch), false}));
}

bool CFontHandle::IsStock() const {
    return m_pObject != nullptr && m_pObject->stock;
}

const QFont& CFontHandle::Font() const {
    static const QFont none;
    return m_pObject != nullptr ? m_pObject->font : none;
}

CFontDescription CFontHandle::Description() const {
    return m_pObject != nullptr ? m_pObject->description : CFontDescription{};
}

} // namespace platform
