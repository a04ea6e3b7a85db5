// The text of what Volmira draws around the instruments where the platform has nothing of its
// own (the native program's pop-up menus and message boxes): a face that measures and draws a
// line of text. The instruments' bitmap font is one (capitals only, as the CDU draws them); a
// shell may hand in a scalable font of its platform.
#pragma once

#include <string>

#include "display/font.h"
#include "display/picture.h"

namespace volmira {

class UiFont {
  public:
    virtual ~UiFont() = default;
    virtual int Height() const = 0;  // pixels of one line
    virtual int TextWidth(const std::string& text) const = 0;
    // The text with its top-left corner at (x, y), in the colour (light or dark where the face
    // has only those).
    virtual void Draw(Picture& picture, int x, int y, const std::string& text,
                      Colour colour) const = 0;
};

// The medium size of the instruments' font: light colours draw white, others dark gray.
class BitmapUiFont : public UiFont {
  public:
    explicit BitmapUiFont(const Font& font) : font_(font) {}
    int Height() const override;
    int TextWidth(const std::string& text) const override;
    void Draw(Picture& picture, int x, int y, const std::string& text,
              Colour colour) const override;

  private:
    const Font& font_;
};

}  // namespace volmira
