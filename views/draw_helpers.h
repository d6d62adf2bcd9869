#pragma once
// The one family of drawing helpers every painter goes through. They all draw
// into gDrawDc: between DrawBeginPaint and DrawEndPaint (or while a picture
// export has pointed gDrawDc at a bitmap or metafile and set gDrawInPaint)
// that context is used as it is; otherwise each helper fetches the window's
// context and releases it again. Pens, brushes and fonts a helper makes are
// deleted before it returns; stock pens and brushes it selects stay selected.
#include <string>

#include "platform/geometry.h"
#include "platform/handles.h"

extern plat::Dc gDrawDc;
extern int gDrawInPaint;
// Bold and fixed-pitch companions of the control font, and the font of cell
// texts when a caller asks for it (the control font unless changed).
extern plat::Font gBoldFont;
extern plat::Font gFixedFont;
extern plat::Font gCurrentFont;
// The 32-entry palette of signed values; none until CreateSignedPalette.
extern plat::Palette gSignedPalette;

// Colour tables: ten line colours, sixteen cell colours, twelve ramp colours.
constexpr int kLineColours = 10;
constexpr int kCellColours = 16;
constexpr int kRampColours = 12;
constexpr int kMarkerHalfSize = 2;
plat::Colour LineColour(int index);  // index modulo 10
plat::Colour CellColour(int index);  // black outside 0..15
plat::Colour RampColour(int index);  // black outside 0..11
int ComplementColour(int index);     // indices outside the table are their own complement
// Palette-relative colour of a signed value: -1 green, 0 white, +1 red.
plat::Colour SignedValueColour(double value, int unused);
// Makes the control, bold and fixed fonts (start-up; again after a screen reset).
void DrawCreateFonts();
// Makes the signed-value palette once; later calls keep it.
void CreateSignedPalette();

// Bracketing.
void DrawBeginPaint(plat::Window w);
void DrawEndPaint(plat::Window w);
// The bounds, in client coordinates, of what the paint begun last repaints.
plat::Rect DrawPaintArea();
void DrawGetDc(plat::Window w);
void DrawReleaseDc(plat::Window w);

// Text. A null text draws nothing.
void DrawPlainText(plat::Window w, int x, int y, const char* text, int bold);
void DrawTextAligned(plat::Window w, int x, int y, const char* text, unsigned horizontal, unsigned vertical, int bold);
void DrawSmallText(plat::Window w, int x, int y, const char* text, unsigned horizontal, unsigned vertical);
// The size the text takes drawn as DrawPlainText (bold or not) and
// DrawSmallText draw it; its height is the font's line height.
plat::Size DrawPlainTextSize(const char* text, int bold);
plat::Size DrawSmallTextSize(const char* text);
void DrawCellTextRight(plat::Window w, int x, int y, const char* text, int textColour, int backColour, int width,
                       int height, int useCurrentFont);
// Right-aligned while the text fits its box; a longer text is drawn from its
// start and cut at the box's end, so that a number keeps its leading digits.
void DrawCellTextFitted(plat::Window w, int x, int y, const char* text, int textColour, int backColour, int width,
                        int height, int useCurrentFont);
void DrawCellTextLeft(plat::Window w, int x, int y, const char* text, int textColour, int backColour, int width,
                      int height, int useCurrentFont);

// Icons: the program's icon "<name>.png" in the icons folder beside it; the
// system's exclamation icon.
void DrawIconResource(plat::Window w, const char* name, int x, int y);
// The icon itself (kept for the run; not to be deleted); none when missing.
plat::Icon DrawLoadIcon(const char* name);
void DrawWarningIcon(plat::Window w, int unused, int x, int y);

// Pixels and lines (the end point is not drawn).
void DrawBlackPixel(plat::Window w, int x, int y);
void DrawWhiteLine(plat::Window w, int x1, int y1, int x2, int y2);
void DrawBlackLine(plat::Window w, int x1, int y1, int x2, int y2);
void DrawGreyLine(plat::Window w, int x1, int y1, int x2, int y2);
void DrawLightGreyLine(plat::Window w, int x1, int y1, int x2, int y2);
void DrawStyledLine(plat::Window w, int x1, int y1, int x2, int y2, int cellColour);
void DrawSeriesLine(plat::Window w, int x1, int y1, int x2, int y2, int series);
// Edges right, bottom, left, top: sunken is lit from below right, raised from above left.
void DrawSunkenBox(plat::Window w, int x1, int y1, int x2, int y2);
void DrawRaisedBox(plat::Window w, int x1, int y1, int x2, int y2);

// Boxes and frames over a rectangle.
void DrawBlackBox(plat::Window w, const plat::Rect& r);
void DrawWhiteBox(plat::Window w, const plat::Rect& r);
void DrawGreyBox(plat::Window w, const plat::Rect& r);
void DrawHollowBox(plat::Window w, const plat::Rect& r);
void DrawLightGreyFrame(plat::Window w, const plat::Rect& r);
void DrawWhiteFrame(plat::Window w, const plat::Rect& r);
void DrawDottedFrame(plat::Window w, const plat::Rect& r);
// Filled without outline over the rectangle enlarged by 1 pixel on every side.
void DrawMidGreyBlock(plat::Window w, const plat::Rect& r);
void DrawLightGreyBlock(plat::Window w, const plat::Rect& r);
void DrawNavyBlock(plat::Window w, const plat::Rect& r);
void DrawDarkRedBlock(plat::Window w, const plat::Rect& r);

// Shapes.
void DrawCircle(plat::Window w, int x, int y, int r);
// Shape modulo 10: 0 circle, 1 square, 2 diamond, 3 triangle (hollow), 4-7 the
// same filled, 8 plus, 9 cross; colour a line colour 0..9 (others are refused).
void DrawMarker(plat::Window w, int x, int y, int shape, int colour);
// The same marker in any colour (the scatter plot's marker table).
void DrawMarkerInColour(plat::Window w, int x, int y, int shape, plat::Colour colour);
void DrawRampPolygon(plat::Window w, int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4, int ramp);
void DrawValueSquare(plat::Window w, int x, int y, int s, double value);
void DrawValueTriangle(plat::Window w, int x, int y, int s, double value);
void DrawValueCircle(plat::Window w, int x, int y, int r, double value);

// Measures: in the control font (no window: the frame); in a context's font.
void MeasureText(plat::Window w, const char* text, int* width, int* height);
void MeasureTextFlag(plat::Window w, const char* text, int* width, int* height, int unused);
int MeasureString(plat::Dc dc, const char* text, int* width, int* height);
void DrawMoveTo(plat::Dc dc, int x, int y);
