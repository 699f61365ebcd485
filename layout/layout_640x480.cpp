/*
 * Full-screen 640x480 layout with the 360-pixel field centred at x 140, (640 - 360) / 2.
 */
#include "layout/layout.h"

const ScreenLayout Layout = {"640x480", 640, 480, 140, 0, PresentationFullscreen, 0};
