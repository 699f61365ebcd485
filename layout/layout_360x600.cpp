/*
 * Windowed 360x600 layout: bottom-anchored positions move down 120; shell options 3 set both bits.
 */
#include "layout/layout.h"

const ScreenLayout Layout = {"360x600", 360, 600, 0, 120, PresentationWindowed, 3};
