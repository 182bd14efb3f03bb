#pragma once

#include <functional>
#include <string>
#include <vector>

namespace morvale {

// The views of the interface one after another, for a look at all of them: the head-up display
// between waves and during one, the banners, and every popup. Each view is set up on the live
// game scene and taken down again without touching what the player has earned (a tower is
// raised for the tower popup when the strip has none).
class InterfaceGallery {
  public:
    struct View {
        std::string name;
        std::function<void()> show;
        std::function<void()> hide;
    };

    // Whether the game scene and its interface are up, so the views can be shown.
    static bool Ready();
    static std::vector<View> Views();
    // The keys of the languages of the game data, in its order ("en" when it has none).
    static std::vector<std::string> Languages();
    // Shows the interface in that language.
    static void SetLanguage(const std::string& key);

    // The interface sizes every view is pictured at: the smallest, the designed and the largest
    // the settings offer. The name of a picture at another size than 100 % ends in it ("-150").
    static std::vector<float> Sizes();
    static std::string SizeSuffix(float size);
    // Shows the interface at that size for the picture, leaving the player's setting as it is.
    static void SetSize(float size);
};

}  // namespace morvale
