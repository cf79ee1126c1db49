/*
 * Turns a resource number into a picture drawn in code. drawingFor maps the number to a Drawing,
 * which pairs a design size with a paint function; any number it does not list gets drawUnknown.
 * render makes a transparent image of the design size times the scale and lets the function paint
 * in design coordinates. resourceIcon builds icons at five widths, and resourceBitmap returns the
 * design size as is. The paint functions share the tile, label and whiteGlyph helpers, which leave
 * pen, brush and font set on the painter for the shapes drawn after them.
 */
#include "platform/pictures.h"

#include <QFont>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>
#include <algorithm>
#include <cmath>
#include <numbers>

// Icons and bitmaps: our own simple drawings, keyed by the resource numbers the program uses.
// Each drawing works on a design grid (mostly 16 x 16) and is scaled to the size asked for.

namespace platform {

namespace {

using DrawFn = void (*)(QPainter &, int id);

// One entry of the lookup: the picture's size in pixels at scale 1 and the function that paints
// it. The function gets the id, so one function can serve several ids, as the globe and link
// frames do.
struct Drawing {
    QSize design;
    DrawFn draw;
};

// The rounded square behind every icon, with an outline darker than its fill.
void tile(QPainter &p, const QColor &fill)
{
    p.setPen(QPen(fill.darker(160), 1.0));
    p.setBrush(fill);
    // The half-pixel offset puts the 1-pixel outline on pixel centres at scale 1, so the square
    // spans 0 to 16 without blurring.
    p.drawRoundedRect(QRectF(0.5, 0.5, 15, 15), 3, 3);
}

// Draws bold text centred in `box`. `pixels` is in design units, so the painter's scale enlarges
// the text along with the shapes.
void label(QPainter &p, const QString &text, const QRectF &box, const QColor &colour, int pixels)
{
    QFont font;
    font.setBold(true);
    font.setPixelSize(pixels);
    p.setFont(font);
    p.setPen(colour);
    p.drawText(box, Qt::AlignCenter, text);
}

// Sets both pen and brush to white, so every following shape is filled white. Functions that want
// outlines reset the brush to NoBrush afterwards.
void whiteGlyph(QPainter &p)
{
    p.setPen(QPen(Qt::white, 1.2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::white);
}

void drawOpen(QPainter &p, int)
{
    tile(p, QColor(0xE0, 0xA0, 0x00));
    whiteGlyph(p);
    QPainterPath folder;
    folder.moveTo(3, 5);
    folder.lineTo(6.5, 5);
    folder.lineTo(7.5, 6.5);
    folder.lineTo(13, 6.5);
    folder.lineTo(13, 12);
    folder.lineTo(3, 12);
    folder.closeSubpath();
    p.drawPath(folder);
}

void drawSave(QPainter &p, int)
{
    const QColor blue(0x20, 0x60, 0xC0);
    tile(p, blue);
    whiteGlyph(p);
    // The white square is the disk body; the two blue rectangles then overpaint it in the tile's
    // colour to cut out the shutter and the label.
    p.drawRect(QRectF(3.5, 3.5, 9, 9));
    p.setPen(Qt::NoPen);
    p.setBrush(blue);
    p.drawRect(QRectF(5.5, 3.5, 5, 3)); // shutter
    p.drawRect(QRectF(5, 9, 6, 3.5));   // label
}

void drawStart(QPainter &p, int)
{
    tile(p, QColor(0x20, 0xA0, 0x40));
    whiteGlyph(p);
    p.drawPolygon(QPolygonF({QPointF(5.5, 4), QPointF(12, 8), QPointF(5.5, 12)}));
}

void drawStop(QPainter &p, int)
{
    tile(p, QColor(0xC0, 0x20, 0x20));
    whiteGlyph(p);
    p.drawRect(QRectF(5, 5, 6, 6));
}

void drawFullScreen(QPainter &p, int)
{
    tile(p, QColor(0x00, 0x70, 0x80));
    whiteGlyph(p);
    // The screen and its stand are drawn as white outlines; the text is then set inside the
    // screen's rectangle.
    p.setBrush(Qt::NoBrush);
    p.drawRect(QRectF(3, 3.5, 10, 7));
    p.drawLine(QPointF(8, 10.5), QPointF(8, 12.5));
    p.drawLine(QPointF(5.5, 12.5), QPointF(10.5, 12.5));
    label(p, QStringLiteral("8.8"), QRectF(3, 3.5, 10, 7), Qt::white, 5);
}

void drawConnect(QPainter &p, int)
{
    const QColor purple(0x70, 0x40, 0xB0);
    tile(p, purple);
    whiteGlyph(p);
    // A D-type serial connector with its cable.
    p.drawPolygon(QPolygonF({QPointF(2.5, 4), QPointF(13.5, 4), QPointF(12, 9), QPointF(4, 9)}));
    p.drawLine(QPointF(8, 9), QPointF(8, 13));
    p.setPen(Qt::NoPen);
    p.setBrush(purple);
    // The three pins are punched out of the white connector by painting them in the tile's colour.
    for (double x : {5.0, 8.0, 11.0})
        p.drawEllipse(QPointF(x, 6.2), 0.9, 0.9);
}

void drawWizard(QPainter &p, int)
{
    tile(p, QColor(0xE0, 0x70, 0x20));
    whiteGlyph(p);
    p.setPen(QPen(Qt::white, 1.6, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(3.5, 12.5), QPointF(9, 7));
    p.setPen(Qt::NoPen);
    QPolygonF star;
    // Ten points alternate between outer radius 3.2 and inner radius 1.3, 36° apart, starting
    // straight up from centre (11, 5). Point 0 is (11, 1.8), a tip, and point 1 is an inner notch,
    // which gives a five-pointed star.
    for (int i = 0; i < 10; ++i) {
        const double r = (i % 2 == 0) ? 3.2 : 1.3;
        const double a = -std::numbers::pi / 2 + i * std::numbers::pi / 5;
        star << QPointF(11 + r * std::cos(a), 5 + r * std::sin(a));
    }
    p.drawPolygon(star);
}

void drawExit(QPainter &p, int)
{
    tile(p, QColor(0x80, 0x60, 0x50));
    whiteGlyph(p);
    p.setBrush(Qt::NoBrush);
    p.drawRect(QRectF(3, 3, 6, 10)); // door
    p.drawLine(QPointF(7, 8), QPointF(13, 8));
    p.drawLine(QPointF(11, 6), QPointF(13, 8));
    p.drawLine(QPointF(11, 10), QPointF(13, 8));
}

void drawProgramIcon(QPainter &p, int)
{
    tile(p, QColor(0x00, 0x00, 0x80));
    label(p, QStringLiteral("Tv"), QRectF(0, 0, 16, 16), QColor(0xFF, 0xFF, 0x00), 9);
}

void drawCommunication(QPainter &p, int)
{
    tile(p, QColor(0x00, 0x80, 0x80));
    whiteGlyph(p);
    p.drawLine(QPointF(3, 6), QPointF(12, 6));
    p.drawPolygon(QPolygonF({QPointF(10, 4), QPointF(13, 6), QPointF(10, 8)}));
    p.drawLine(QPointF(4, 10.5), QPointF(13, 10.5));
    p.drawPolygon(QPolygonF({QPointF(6, 8.5), QPointF(3, 10.5), QPointF(6, 12.5)}));
}

void flagFrame(QPainter &p)
{
    // Clips to the tile's rounded outline so square flag fills get rounded corners. The clip stays
    // until the painter ends in render.
    QPainterPath clip;
    clip.addRoundedRect(QRectF(0.5, 0.5, 15, 15), 3, 3);
    p.setClipPath(clip);
}

void drawEnglish(QPainter &p, int)
{
    flagFrame(p);
    p.fillRect(QRectF(0, 0, 16, 16), QColor(0x01, 0x21, 0x69));
    // Later fills overwrite earlier ones: wide white diagonals, narrower red diagonals over them,
    // then the white cross and the red cross on top.
    p.setPen(QPen(Qt::white, 3.4));
    p.drawLine(QPointF(0, 0), QPointF(16, 16));
    p.drawLine(QPointF(16, 0), QPointF(0, 16));
    p.setPen(QPen(QColor(0xC8, 0x10, 0x2E), 1.2));
    p.drawLine(QPointF(0, 0), QPointF(16, 16));
    p.drawLine(QPointF(16, 0), QPointF(0, 16));
    p.fillRect(QRectF(0, 5.5, 16, 5), Qt::white);
    p.fillRect(QRectF(5.5, 0, 5, 16), Qt::white);
    p.fillRect(QRectF(0, 6.5, 16, 3), QColor(0xC8, 0x10, 0x2E));
    p.fillRect(QRectF(6.5, 0, 3, 16), QColor(0xC8, 0x10, 0x2E));
}

void drawItalian(QPainter &p, int)
{
    flagFrame(p);
    // Three bands 16/3 ≈ 5.33 wide. Antialiasing blends their shared edges at the fractional
    // positions.
    p.fillRect(QRectF(0, 0, 16.0 / 3, 16), QColor(0x00, 0x92, 0x46));
    p.fillRect(QRectF(16.0 / 3, 0, 16.0 / 3, 16), Qt::white);
    p.fillRect(QRectF(32.0 / 3, 0, 16.0 / 3, 16), QColor(0xCE, 0x2B, 0x37));
}

// The language window's animation: a globe turning one step per frame (resources 6 to 10).
void drawGlobeFrame(QPainter &p, int id)
{
    tile(p, QColor(0x40, 0x80, 0xE0));
    p.setPen(QPen(Qt::white, 1.0));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(QPointF(8, 8), 5.5, 5.5);
    p.drawLine(QPointF(2.5, 8), QPointF(13.5, 8));
    // Frames 6 to 10: the meridian narrows and a spot travels across as the globe turns.
    const double t = (id - 6) / 5.0;
    // t runs 0, 0.2, 0.4, 0.6, 0.8 for ids 6 to 10. The meridian's half-width is 5.5·cos(πt/2):
    // 5.5 at id 6 and about 1.70 at id 10. The 0.6 floor keeps it from collapsing into a line.
    p.drawEllipse(QPointF(8, 8), std::max(0.6, 5.5 * std::cos(std::numbers::pi * t / 2)), 5.5);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0x20, 0xA0, 0x40));
    // The spot's x is 4.5 + 7t, moving from 4.5 at id 6 to 10.1 at id 10.
    p.drawEllipse(QPointF(4.5 + 7 * t, 6), 1.4, 1.4);
}

// The programming window's picture (bitmap 4): a transmitter module with its signal.
void drawTransmitter(QPainter &p, int)
{
    p.setPen(QPen(QColor(0x30, 0x30, 0x30), 1.0));
    p.setBrush(QColor(0xD8, 0xD8, 0xD0));
    // Drawn on a 64 × 48 design grid instead of the icon grid, matching drawingFor's size for id
    // 4.
    p.drawRoundedRect(QRectF(4.5, 2.5, 55, 43), 4, 4);
    p.setBrush(QColor(0x00, 0x00, 0x80));
    p.drawRect(QRectF(10.5, 8.5, 43, 20));
    p.setPen(QPen(QColor(0xFF, 0xFF, 0x00), 1.5));
    p.drawLine(QPointF(13, 24), QPointF(22, 24));
    p.drawLine(QPointF(22, 24), QPointF(36, 12));
    p.drawLine(QPointF(36, 12), QPointF(51, 12));
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0x20, 0xC0, 0x40));
    p.drawEllipse(QPointF(14, 37), 3, 3);
    label(p, QStringLiteral("4-20 mA"), QRectF(20, 31, 36, 12), QColor(0x30, 0x30, 0x30), 8);
}

// The splash picture (bitmap 1014): a rising signal on a dark field.
void drawSplashPicture(QPainter &p, int)
{
    p.fillRect(QRectF(0, 0, 320, 180), QColor(0x00, 0x00, 0x60));
    p.setPen(QPen(QColor(0x60, 0x60, 0xA0), 1.0));
    // Grid lines every 40 pixels: verticals at x = 20 … 300 and horizontals at y = 10 … 170.
    for (int x = 20; x < 320; x += 40)
        p.drawLine(QPointF(x, 10), QPointF(x, 170));
    for (int y = 10; y < 180; y += 40)
        p.drawLine(QPointF(10, y), QPointF(310, y));
    QPainterPath curve;
    curve.moveTo(10, 150);
    for (int x = 10; x <= 310; x += 5) {
        const double t = (x - 10) / 300.0;
        // Points every 5 pixels, 61 in all; t goes from 0 to 1 across the width. The first term
        // rises towards 120 and the damped sine adds a small ripple. At t = 0, y is 150; at t = 1,
        // y is about 150 − 117.8 + 0.2 ≈ 32.4.
        curve.lineTo(x, 150 - 120 * (1 - std::exp(-4 * t)) - 8 * std::sin(12 * t) * std::exp(-3 * t));
    }
    p.setPen(QPen(QColor(0xFF, 0xFF, 0x00), 3.0));
    p.setBrush(Qt::NoBrush);
    p.drawPath(curve);
}

// The splash emblem (bitmap 1007).
void drawSplashEmblem(QPainter &p, int)
{
    p.setPen(QPen(QColor(0x00, 0x00, 0x60), 3.0));
    p.setBrush(QColor(0xFF, 0xFF, 0xFF));
    p.drawEllipse(QPointF(48, 48), 44, 44);
    p.setBrush(QColor(0x00, 0x00, 0x80));
    p.setPen(Qt::NoPen);
    p.drawEllipse(QPointF(48, 48), 36, 36);
    label(p, QStringLiteral("Tv"), QRectF(0, 0, 96, 96), QColor(0xFF, 0xFF, 0x00), 36);
}

// The communication window's animation (bitmaps 1020 and 1021): a computer and a transmitter
// joined by a cable, the data packets on it half a step further in the second picture.
void drawLinkFrame(QPainter &p, int id)
{
    // The 96 × 48 background is filled opaque, so both frames replace each other completely when
    // shown in turn.
    p.fillRect(QRectF(0, 0, 96, 48), QColor(0xF0, 0xF0, 0xF0));
    // Computer.
    p.setPen(QPen(QColor(0x30, 0x30, 0x30), 1.0));
    p.setBrush(QColor(0xC8, 0xC8, 0xC8));
    p.drawRect(QRectF(3.5, 8.5, 24, 18));
    p.setBrush(QColor(0x00, 0x40, 0x90));
    p.drawRect(QRectF(6.5, 11.5, 18, 12));
    p.setBrush(QColor(0xA0, 0xA0, 0xA0));
    p.drawRect(QRectF(9.5, 29.5, 12, 4));
    // Transmitter module.
    p.setBrush(QColor(0xD8, 0xD8, 0xD0));
    p.drawRoundedRect(QRectF(70.5, 6.5, 22, 32), 3, 3);
    p.setBrush(QColor(0x20, 0xC0, 0x40));
    p.drawEllipse(QPointF(81.5, 14), 2.5, 2.5);
    // Cable.
    p.setPen(QPen(QColor(0x40, 0x40, 0x40), 2.0));
    p.drawLine(QPointF(27.5, 20), QPointF(70.5, 20));
    // Packets: odd positions in one picture, even in the other.
    const bool second = id == 1021;
    p.setPen(Qt::NoPen);
    for (int k = 0; k < 4; ++k) {
        // Four packets 10 apart: x = 31, 41, 51, 61 in the first frame and 36, 46, 56, 66 in the
        // second. The last ends at 70, just before the module at 70.5.
        const double x = 31 + 10 * k + (second ? 5 : 0);
        p.setBrush(k % 2 == 0 ? QColor(0xFF, 0xC0, 0x00) : QColor(0x00, 0xA0, 0xE0));
        p.drawRect(QRectF(x, 17, 4, 6));
    }
    label(p, second ? QStringLiteral("RX") : QStringLiteral("TX"), QRectF(30, 30, 36, 14), QColor(0x30, 0x30, 0x30), 9);
}

// A number the program does not know: a plain tile with the number, so it still shows.
void drawUnknown(QPainter &p, int id)
{
    tile(p, QColor(0x80, 0x80, 0x80));
    const QString text = QString::number(id);
    // The font shrinks for longer numbers so they fit the 16-unit tile: "23" gets 8 pixels and
    // "999" gets 5.
    label(p, text, QRectF(0, 0, 16, 16), Qt::white, text.size() <= 2 ? 8 : 5);
}

Drawing drawingFor(int id)
{
    const QSize icon(16, 16);
    // Every icon uses the 16 × 16 grid; only the bitmaps have their own sizes.
    switch (id) {
    case 23: return {icon, drawOpen};            // toolbar "apri"
    case 25: return {icon, drawSave};            // toolbar "salva"
    case 28: return {icon, drawStart};           // toolbar "start"
    case 29: return {icon, drawStop};            // toolbar "stop"
    case 5: return {icon, drawFullScreen};       // toolbar "txrx"
    case 26: return {icon, drawConnect};         // toolbar "connect"
    case 16: return {icon, drawWizard};          // toolbar "Wiz"
    case 27: return {icon, drawExit};            // toolbar "exit"
    case 1002: return {icon, drawProgramIcon};   // main window
    case 1006: return {icon, drawCommunication}; // communication window and About box
    case 14: return {icon, drawEnglish};
    case 15: return {icon, drawItalian};
    case 6:
    case 7:
    case 8:
    case 9:
    case 10: return {icon, drawGlobeFrame};
    case 4: return {QSize(64, 48), drawTransmitter};
    case 1014: return {QSize(320, 180), drawSplashPicture};
    case 1007: return {QSize(96, 96), drawSplashEmblem};
    case 1020:
    case 1021: return {QSize(96, 48), drawLinkFrame}; // communication window
    // Any other number, negative ones included, still yields a picture.
    default: return {icon, drawUnknown};
    }
}

QImage render(int id, double scale)
{
    const Drawing drawing = drawingFor(id);
    // The size is the design size times the scale, rounded. For id 4 at scale 0.25 the image is 16
    // × 12; for an icon at scale 1.5 it is 24 × 24.
    const QSize size(qRound(drawing.design.width() * scale), qRound(drawing.design.height() * scale));
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    // Starts transparent, so whatever a function leaves unpainted, such as a tile's rounded
    // corners, stays clear.
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    // After this the paint functions work in design coordinates whatever the output size. The
    // antialiasing set above is what keeps their fractional coordinates smooth.
    painter.scale(scale, scale);
    drawing.draw(painter, id);
    // Ends painting before the image is returned, so it holds every stroke.
    painter.end();
    return image;
}

} // namespace

QIcon resourceIcon(int id)
{
    QIcon icon;
    // Scales are taken from the design width, so each pixmap is exactly that wide and its height
    // follows the design's proportions. For 64 × 48 at width 16 the scale is 0.25, giving 16 × 12.
    const int designWidth = drawingFor(id).design.width();
    for (int width : {16, 24, 32, 48, 64})
        icon.addPixmap(QPixmap::fromImage(render(id, double(width) / designWidth)));
    return icon;
}

QPixmap resourceBitmap(int id)
{
    // Scale 1: the bitmap has its design size, for example 320 × 180 for id 1014.
    return QPixmap::fromImage(render(id, 1.0));
}

} // namespace platform
