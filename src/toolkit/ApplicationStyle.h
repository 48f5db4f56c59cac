// The application's style.
#pragma once

namespace toolkit {

// Sets the application's style to the one Qt chose (the platform's, or the
// one -style or QT_STYLE_OVERRIDE asks for) with the arrows of toolbar and
// menu bar extension buttons read only when one is first drawn. Every menu
// bar makes such a button at once, for when its menus do not fit; reading
// its arrow is the program's first picture, which loads every image format
// plugin, and a window whose menus fit never shows it. Leaves the style as
// it is while a style sheet is in force. Call it after the application
// object exists and before any widget.
//
// A text box's panel is drawn once for each size, state and colours and put
// down as a picture after that, pixel for pixel as the style draws it: a
// sheet of boxes of a few sizes would otherwise draw the same antialiased
// frame for every box as the window first paints. At a fractional pixel
// ratio, or through a scaling painter, panels are drawn as the style does.
void useApplicationStyle();

}  // namespace toolkit
