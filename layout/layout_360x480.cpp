/*
 * Windowed 360x480 layout with the field filling the width; shell options 3 set both bits.
 */
#include "layout/layout.h"

const ScreenLayout Layout = {"360x480", 360, 480, 0, 0, PresentationWindowed, 3};
