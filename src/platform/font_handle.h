// A font handle: a shared, immutable font object with the description it was made from. Copies of
// a handle name the same object, so handles compare by identity, as the font messages between a
// control and its host need. The stock fixed fonts are process-wide objects that are never freed.
#pragma once

#include <QFont>
#include <QString>

#include <memory>

namespace platform {

enum StockFontId {
    ANSI_FIXED_FONT = 11,
    SYSTEM_FIXED_FONT = 16,
};

// What a font was asked to be: enough to make an equal font again.
struct CFontDescription {
    QString family;
    qreal pointSize = -1; // -1 when the size is given in pixels
    int pixelSize = -1;   // -1 when the size is given in points
    int weight = QFont::Normal;
    bool italic = false;
    bool fixedPitch = false; // every character has the same advance
};

class CFontHandle {
public:
    CFontHandle() = default; // holds no font

    // Both stock fonts are the platform's fixed system font, or a monospaced face in its place
    // when that one's glyphs differ in width.
    static CFontHandle Stock(StockFontId id);
    // A new font object made from `description`.
    static CFontHandle FromDescription(const CFontDescription& description);
    // A new font object for `font`; it is fixed-pitch when its glyphs share one advance.
    static CFontHandle FromFont(const QFont& font);

    bool IsNull() const { return m_pObject == nullptr; }
    bool IsStock() const;
    // The font; a default QFont when the handle holds none.
    const QFont& Font() const;
    // The description; an empty one when the handle holds none.
    CFontDescription Description() const;
    bool IsFixedPitch() const { return !IsNull() && Description().fixedPitch; }

    bool operator==(const CFontHandle& other) const { return m_pObject == other.m_pObject; }

private:
    struct Object;
    explicit CFontHandle(std::shared_ptr<const Object> object) : m_pObject(std::move(object)) {}

    std::shared_ptr<const Object> m_pObject;
};

} // namespace platform
