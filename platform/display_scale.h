// The desktop's scale: how much larger than at 96 dots per inch the program
// draws its texts, its windows' layout and the parts the layer draws around
// them. It is read as other X programs read it: SORVEX_SCALE (a factor,
// "1.5") overrides, else GDK_SCALE (a whole factor) where it is set, else the
// Xft.dpi resource of the X server's resource database, else 1. Each screen
// takes it as it opens; the headless screen reads the variables only.
#pragma once

namespace plat {

// The scale of the open screen (1 with none).
double display_scale();
// 96 at scale 1.
int dots_per_inch();
// A length of the 96-dots-per-inch design at the scale, rounded; never 0
// where the length was not.
int scaled(int pixels);
// The same at a given scale.
int scaled(int pixels, double scale);
// A length of the screen in the design's pixels, rounded: scaled's inverse.
int unscaled(int pixels);

// The scale the settings give: the three variables' texts (each may be
// null) and the X server's resource database as text (null where there is
// none). A value that is not a number in range is passed over.
double scale_from_settings(const char* sorvex_scale, const char* gdk_scale, const char* x_resources);

}  // namespace plat
