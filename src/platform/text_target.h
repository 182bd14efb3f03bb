#pragma once

#include <string>

namespace morvale::platform {

// What shows a text on screen, as the parts that put words in it see it: the text, and the
// font and material it is drawn with, by name (a label of the interface toolkit is one). A
// component that is one can be found on its object with GetComponent<TextTarget>().
class TextTarget {
  public:
    virtual ~TextTarget() = default;

    virtual const std::string& text() const = 0;
    virtual void SetText(std::string text) = 0;
    virtual std::string fontName() const = 0;
    virtual std::string materialName() const = 0;
    virtual void SetFont(const std::string& font, const std::string& material) = 0;
};

}  // namespace morvale::platform
