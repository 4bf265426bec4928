// Local-file URLs, as drops and the open-file dialog hand them over, turned into the bytes of a
// path; and which drops carry files at all.
#include "platform/drop_files.h"

#include <QMimeData>
#include <QUrl>

#include <gtest/gtest.h>

#include <optional>
#include <string>

using namespace platform;

namespace {

// The expected paths are bytes and not text: FF FE is not valid UTF-8 and must still come through
// as it is. Escapes are decoded once, so %25c ends as the two characters %c.
TEST(LocalFilePath, DecodesTheUrlToTheNamesBytes) {
    const struct {
        const char* url;
        // No value when the URL gives no usable local path: another scheme, no scheme, an empty
        // URL, or a %00, since a NUL would cut the path short.
        std::optional<std::string> path;
    } cases[] = {
        {"file:///tmp/%FF%FE.obj", "/tmp/\xff\xfe.obj"},
        {"file:///tmp/a%20b%25c%5B*%5D.obj", "/tmp/a b%c[*].obj"},
        {"file:///tmp/%C3%A9t%C3%A9", "/tmp/\xc3\xa9t\xc3\xa9"},
        {"file:///tmp/\xc3\xa9", "/tmp/\xc3\xa9"}, // written unencoded
        {"file://localhost/tmp/x.obj", "/tmp/x.obj"},
        {"file://LOCALHOST/tmp/x.obj", "/tmp/x.obj"},
        {"file://server/share/x.obj", "//server/share/x.obj"},
        {"file:///tmp/x.obj%00.txt", std::nullopt},
        {"http://example.org/x.obj", std::nullopt},
        {"x.obj", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(LocalFilePath(QUrl::fromEncoded(c.url)), c.path) << c.url;
}

TEST(DropFiles, KeepsTheLocalFilesOfAUriListInOrder) {
    QMimeData mime;
    // The list has one URL to a line, and lines starting with # are comments. The remote URL and
    // the comment take no index, so c.obj is file 1.
    mime.setData(
        QStringLiteral("text/uri-list"),
        "file:///a/%FF.obj\r\nhttp://example.org/b.obj\r\n# a comment\r\nfile:///c.obj\r\n");
    const DropFiles drop(&mime);
    ASSERT_EQ(drop.DragQueryFileCount(), 2u);
    EXPECT_EQ(drop.DragQueryFile(0), "/a/\xff.obj");
    EXPECT_EQ(drop.DragQueryFile(1), "/c.obj");
    EXPECT_TRUE(DropFiles::CarriesFiles(&mime));

    QMimeData remoteOnly;
    remoteOnly.setData(QStringLiteral("text/uri-list"), "http://example.org/b.obj\r\n");
    EXPECT_FALSE(DropFiles::CarriesFiles(&remoteOnly));
    EXPECT_TRUE(DropFiles(&remoteOnly).IsEmpty());
    QMimeData text;
    // Text that reads like a path is still text; without a list of URLs the drop carries no files.
    text.setText(QStringLiteral("/tmp/x.obj"));
    EXPECT_FALSE(DropFiles::CarriesFiles(&text));
    EXPECT_FALSE(DropFiles::CarriesFiles(nullptr));
}

} // namespace
