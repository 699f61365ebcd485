/*
 * Full-screen 800x600 layout: the field is centred at x 220, 120 pixels of extra height.
 */
#include "layout/layout.h"

const ScreenLayout Layout = {"800x600", 800, 600, 220, 120, PresentationFullscreen, 0};
