// The window module's one entry point (built into the module, not the program).

#include "app/window_loop.h"
#include "app/window_module.h"
#include "text/ttf_text_measurer.h"

namespace {

const morvale::platform::ui::TextMeasurer* GameFonts() {
    return morvale::text::TtfTextMeasurer::GameFonts();
}

constexpr morvale::WindowModuleEntry kEntry{
    .interfaceVersion = morvale::WindowModule::kInterfaceVersion,
    .gameVersion = MORVALE_VERSION,
    .hasDisplay = morvale::WindowHasDisplay,
    .runWindowed = morvale::RunWindowed,
    .gameFonts = GameFonts,
};

}  // namespace

extern "C" const morvale::WindowModuleEntry* MorvaleWindowModule() {
    return &kEntry;
}
