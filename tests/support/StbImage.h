#pragma once
// The PNG reader of the tests that look at screenshots: the image library's loader
// (stbi_load, stbi_image_free). Its code is compiled once, in tests/support/StbImage.cpp (the
// vd_test_png library the screenshot tests link).

#include <stb_image.h>
