// GUI.h -- immediate-mode widgets: text buttons and a wavy title label.
//
// Nothing is kept between frames: each call measures, draws and hit-tests in
// the frame that makes it, so a screen calls a widget every frame it shows it.
// All of them draw with DefaultFont, spacing 1, white text.
#pragma once

#include <string>

namespace GUI {

bool Button(float x, float y, float fontSize, std::string label);  // at (x, y); true when clicked now
bool ButtonCenter(float y, float fontSize, std::string label);     // Button centred on the render width
void WavyLabelCenter(float y, std::string label);                  // size-50 title: bobs 4 px, rocks 1 deg

}  // namespace GUI
