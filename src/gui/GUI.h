// GUI.h -- immediate-mode widgets: text buttons and a wavy title label.
//
// Nothing is kept between frames: each call measures, draws and hit-tests in
// the frame that makes it, so a screen calls a widget every frame it shows it.
// All of them draw with DefaultFont, spacing 1, white text.
#pragma once

#include <string>

namespace GUI {

bool Button(float x, float y, float fontSize,
            std::string label);  // button at (x, y); true in the frame it is clicked
bool ButtonCenter(float y, float fontSize,
                  std::string label);              // Button centred across the render width by its label
void WavyLabelCenter(float y, std::string label);  // size-50 title that bobs 4 px and rocks 1 degree

}  // namespace GUI
