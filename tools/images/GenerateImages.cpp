// Draws the application's pictures into a folder:
//   kestrova_images <folder>
// The pictures are plain line drawings at the sizes of the controls that show
// them. Run through the `regenerate_images` target after changing a drawing,
// then look at the results and check them in.

#include <QDir>
#include <QFont>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QTextStream>

#include <cmath>
#include <functional>

namespace {

// Colours shared by the drawings, so a change here alters many pictures at once.
const QColor kInk(0x33, 0x3a, 0x44);
const QColor kAccent(0x2a, 0x7a, 0xc4);
const QColor kGood(0x2e, 0x9b, 0x4f);
const QColor kWarn(0xd0, 0x3b, 0x2f);
const QColor kPaper(0xfb, 0xfb, 0xfa);

// A new QImage holds whatever was in memory, so the fill is needed before anything is drawn on it.
QImage Blank(int width, int height)
{
    QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    return image;
}

// draw is called before this returns and is not kept, so callers may capture their local variables
// by reference.
QImage Canvas(int width, int height, const std::function<void(QPainter &)> &draw)
{
    QImage image = Blank(width, height);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    draw(painter);
    return image;
}

// Round caps reach half the pen width past both ends of a line, which matters where a drawing
// comes close to the edge of its picture.
QPen Pen(const QColor &colour, qreal width)
{
    return QPen(colour, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
}

// The dimmed form of a toolbar picture: grey and faint, as a disabled button.
QImage Dimmed(const QImage &source)
{
    // In this format colour and alpha are independent. In the premultiplied one no colour may
    // exceed its alpha, and the greys written below would break that.
    QImage image = source.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < image.height(); ++y) {
        auto *line = reinterpret_cast<QRgb *>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            // Squeezes the brightness into 150 to 213: black becomes 150 and white 150 + 63.
            const int grey = 150 + qGray(line[x]) / 4;
            // Full alpha 255 becomes 102, and transparent pixels stay transparent, so the outline
            // of the picture is kept.
            line[x] = qRgba(grey, grey, grey, qAlpha(line[x]) * 2 / 5);
        }
    }
    return image;
}

// Leaves its font and pen set on the painter, so a caller that goes on drawing lines must set its
// own pen again.
void FillText(QPainter &painter, const QRectF &box, const QString &text, int pixelSize,
              const QColor &colour, bool bold = true, Qt::Alignment align = Qt::AlignCenter)
{
    // If this font is not installed Qt substitutes another, and the lettering comes out different
    // on that machine.
    QFont font(QStringLiteral("DejaVu Sans"));
    // A size in pixels does not depend on the screen resolution, so the text keeps its fit in the
    // box.
    font.setPixelSize(pixelSize);
    font.setBold(bold);
    painter.setFont(font);
    painter.setPen(colour);
    painter.drawText(box, align, text);
}

// ---- toolbar pictures (40 x 30 unless said otherwise) -------------------

QPolygonF Arrow(QPointF tip, qreal length, qreal head, qreal shaft, qreal angleDegrees)
{
    // An arrow pointing along angleDegrees (0 = right), tip at `tip`.
    const QPolygonF right({{0, 0}, {-head, -head}, {-head, -shaft / 2}, {-length, -shaft / 2},
                           {-length, shaft / 2}, {-head, shaft / 2}, {-head, head}});
    QTransform turn;
    // QTransform applies the last call first to the points: the arrow turns about its tip at the
    // origin and is then moved. In the other order it would swing around the corner of the
    // picture.
    turn.translate(tip.x(), tip.y());
    turn.rotate(angleDegrees);
    return turn.map(right);
}

// Angles run clockwise because y grows downwards: -90 points up and 90 points down.
QImage ArrowIcon(qreal angleDegrees, const QColor &colour)
{
    return Canvas(40, 30, [&](QPainter &p) {
        const qreal rad = qDegreesToRadians(angleDegrees);
        const QPointF centre(20, 15);
        // The tip lies 11 from the centre and the arrow is 22 long, so it is centred at every
        // angle. At 0 it runs from x 31 back to x 9; at -90 from y 4 down to y 26, inside the 30
        // pixels of height.
        const QPointF tip = centre + QPointF(std::cos(rad), std::sin(rad)) * 11;
        p.setPen(Pen(colour.darker(140), 1.2));
        p.setBrush(colour);
        p.drawPolygon(Arrow(tip, 22, 9, 8, angleDegrees));
    });
}

QImage TrashIcon()
{
    return Canvas(40, 30, [](QPainter &p) {
        p.setPen(Pen(kInk, 1.6));
        p.setBrush(QColor(0xe6, 0xe8, 0xeb));
        p.drawRoundedRect(QRectF(13.5, 8.5, 13, 18), 2, 2);
        p.drawLine(QPointF(10.5, 7), QPointF(29.5, 7));
        p.drawLine(QPointF(17, 4.5), QPointF(23, 4.5));
        for (qreal x : {17.0, 20.0, 23.0})
            p.drawLine(QPointF(x, 11.5), QPointF(x, 23.5));
    });
}

// Only 30 wide, unlike the 40 of its neighbours. The disc and both strokes share the centre (15,
// 15).
QImage PlusIcon()
{
    return Canvas(30, 30, [](QPainter &p) {
        p.setPen(Pen(kGood.darker(130), 1.5));
        p.setBrush(kGood);
        p.drawEllipse(QRectF(4.5, 4.5, 21, 21));
        p.setPen(Pen(Qt::white, 3.2));
        p.drawLine(QPointF(15, 9.5), QPointF(15, 20.5));
        p.drawLine(QPointF(9.5, 15), QPointF(20.5, 15));
    });
}

QImage FolderIcon()
{
    return Canvas(40, 30, [](QPainter &p) {
        p.setPen(Pen(QColor(0x9a, 0x72, 0x1c), 1.4));
        p.setBrush(QColor(0xf2, 0xc1, 0x4e));
        // The rear panel with its tab, drawn first so that the front flap can cover its lower
        // part.
        QPainterPath back;
        back.moveTo(8.5, 24.5);
        back.lineTo(8.5, 6.5);
        back.lineTo(16, 6.5);
        back.lineTo(18.5, 9.5);
        back.lineTo(31.5, 9.5);
        back.lineTo(31.5, 24.5);
        back.closeSubpath();
        p.drawPath(back);
        p.setBrush(QColor(0xf8, 0xd7, 0x7a));
        // The flap shares the two bottom corners with the rear panel, and its top edge is moved 3
        // to the right, which makes the folder look open.
        p.drawPolygon(QPolygonF({{8.5, 24.5}, {11.5, 13.5}, {34.5, 13.5}, {31.5, 24.5}}));
    });
}

// A list of block rows with an arrow: renumber (digits) or auto-order (bars).
QImage OrderIcon(bool withNumbers)
{
    return Canvas(40, 30, [withNumbers](QPainter &p) {
        const qreal tops[] = {6, 13, 20};
        const qreal lengths[] = {10, 16, 7};
        for (int i = 0; i < 3; ++i) {
            // FillText() changes the pen, which does no harm to the rows because fillRect() takes
            // its colour directly.
            if (withNumbers)
                FillText(p, QRectF(5, tops[i] - 2, 8, 8), QString::number(i + 1), 8, kInk);
            else
                p.fillRect(QRectF(6, tops[i], 6, 4), kAccent);
            p.fillRect(QRectF(14, tops[i] + 1, lengths[i], 2.5), kInk);
        }
        p.setPen(Pen(kGood.darker(120), 2.2));
        // The shaft ends at y 22, inside the head that begins at y 20, so its round cap does not
        // show.
        p.drawLine(QPointF(33, 6), QPointF(33, 22));
        p.setPen(Qt::NoPen);
        p.setBrush(kGood.darker(120));
        p.drawPolygon(QPolygonF({{28.5, 20}, {37.5, 20}, {33, 26}}));
    });
}

// Both states come from the same drawing, so the disabled picture cannot drift from the enabled
// one in shape.
QImage SaveIcon(bool enabled)
{
    QImage image = Canvas(50, 30, [](QPainter &p) {
        p.setPen(Pen(kAccent.darker(150), 1.4));
        p.setBrush(kAccent);
        p.drawRoundedRect(QRectF(4.5, 5.5, 19, 19), 2, 2);
        p.setBrush(Qt::white);
        p.drawRect(QRectF(8.5, 5.5, 11, 7));
        p.setBrush(QColor(0xd9, 0xe6, 0xf2));
        p.drawRect(QRectF(8.5, 16.5, 11, 8));
        // The label needs the strip from x 24 to 50, which is why this picture is wider than the
        // 40 of the others.
        FillText(p, QRectF(24, 6, 26, 18), QStringLiteral("Save"), 10, kInk);
    });
    return enabled ? image : Dimmed(image);
}

QImage SmallButtonIcon(const std::function<void(QPainter &)> &draw)
{
    return Canvas(30, 22, draw);
}

QImage DebugIcon()
{
    // A beetle: the debug information pane.
    return SmallButtonIcon([](QPainter &p) {
        p.setPen(Pen(kInk, 1.2));
        // The legs are drawn straight across, and the body painted later hides their middle.
        // Drawing the body first would leave lines over it.
        for (qreal y : {8.0, 11.5, 15.0}) {
            p.drawLine(QPointF(10, y), QPointF(20, y));
            p.drawLine(QPointF(8, y - 1.5), QPointF(10, y));
            p.drawLine(QPointF(22, y - 1.5), QPointF(20, y));
        }
        p.drawLine(QPointF(13.5, 4.5), QPointF(12, 2));
        p.drawLine(QPointF(16.5, 4.5), QPointF(18, 2));
        p.setBrush(kWarn);
        p.drawEllipse(QRectF(11, 6, 8, 13));
        p.setBrush(kInk);
        p.drawEllipse(QRectF(12.5, 3.5, 5, 4));
        // The line down the back comes after the body, which would otherwise cover it.
        p.drawLine(QPointF(15, 8), QPointF(15, 18.5));
    });
}

QImage FindIcon()
{
    return SmallButtonIcon([](QPainter &p) {
        p.setPen(Pen(kInk, 2));
        p.setBrush(QColor(0xd9, 0xe9, 0xf7));
        p.drawEllipse(QRectF(8.5, 3.5, 10, 10));
        p.setPen(Pen(kInk, 3));
        // The lens has its centre at (13.5, 8.5) and radius 5, so (17, 12) is just about on its
        // rim and the handle joins it without a gap.
        p.drawLine(QPointF(17, 12), QPointF(22, 18));
    });
}

QImage BlockTextIcon()
{
    return SmallButtonIcon([](QPainter &p) {
        p.setPen(Pen(kInk, 1.2));
        p.setBrush(Qt::white);
        p.drawRect(QRectF(8.5, 2.5, 13, 17));
        // Uneven lengths look like text. The longest line ends at x 19, inside the page edge at
        // 21.5.
        const qreal lengths[] = {8, 6, 8, 5};
        for (int i = 0; i < 4; ++i)
            p.drawLine(QPointF(11, 6 + 3.5 * i), QPointF(11 + lengths[i], 6 + 3.5 * i));
    });
}

QImage ClearSearchIcon()
{
    return Canvas(17, 17, [](QPainter &p) {
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0x6d, 0x73, 0x7a));
        p.drawEllipse(QRectF(1, 1, 15, 15));
        p.setPen(Pen(Qt::white, 1.8));
        // Both strokes cross at (8.5, 8.5), the centre of the disc and of the 17 pixel picture.
        p.drawLine(QPointF(5.5, 5.5), QPointF(11.5, 11.5));
        p.drawLine(QPointF(11.5, 5.5), QPointF(5.5, 11.5));
    });
}

QImage CardIcon()
{
    // A memory card with radio waves: the wireless card's web page.
    return Canvas(40, 30, [](QPainter &p) {
        p.setPen(Pen(kInk, 1.4));
        p.setBrush(QColor(0x3b, 0x48, 0x5a));
        // Five corners: the step from (7.5, 8.5) to (12.5, 3.5) is the cut corner of the card.
        p.drawPolygon(QPolygonF({{7.5, 8.5}, {12.5, 3.5}, {22.5, 3.5}, {22.5, 26.5}, {7.5, 26.5}}));
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0xf2, 0xc1, 0x4e));
        // The contacts start at x 11, 13.8, 16.6 and 19.4, so the last ends at 21, before the
        // card's edge at 22.5.
        for (int i = 0; i < 4; ++i)
            p.drawRect(QRectF(11 + 2.8 * i, 5.5, 1.6, 4));
        FillText(p, QRectF(7, 14, 16, 10), QStringLiteral("SD"), 7, Qt::white);
        p.setPen(Pen(kAccent, 1.8));
        p.setBrush(Qt::NoBrush);
        for (int i = 0; i < 3; ++i) {
            const qreal r = 4 + 4 * i;
            // drawArc() counts in sixteenths of a degree from three o'clock, so these arcs run
            // from -45 to +45 degrees and open to the right. Their radii are 4, 8 and 12 around
            // (25, 15), which keeps the largest within x 37.
            p.drawArc(QRectF(25 - r, 15 - r, 2 * r, 2 * r), -45 * 16, 90 * 16);
        }
    });
}

// ---- servo tester -----------------------------------------------------------

QImage LedIcon()
{
    return Canvas(10, 15, [](QPainter &p) {
        // The centre lies up and left of the middle, like a highlight. Corners farther away than
        // the radius of 8 take the last, darkest colour.
        QRadialGradient glow(QPointF(4, 5), 8);
        glow.setColorAt(0, QColor(255, 220, 210));
        glow.setColorAt(0.35, QColor(255, 40, 30));
        glow.setColorAt(1, QColor(150, 0, 0));
        p.setPen(Pen(QColor(90, 0, 0), 0.8));
        p.setBrush(glow);
        p.drawRoundedRect(QRectF(0.5, 0.5, 9, 14), 4, 4);
    });
}

// The hardware tester's rubber keys: released state, 33 x 45.
QImage KeyIcon(const std::function<void(QPainter &)> &symbol)
{
    return Canvas(33, 45, [&](QPainter &p) {
        QLinearGradient face(0, 0, 0, 45);
        face.setColorAt(0, QColor(0x6c, 0x74, 0x7f));
        face.setColorAt(1, QColor(0x3c, 0x43, 0x4c));
        p.setPen(Pen(QColor(0x1d, 0x21, 0x26), 1.2));
        p.setBrush(face);
        p.drawRoundedRect(QRectF(1.5, 1.5, 30, 42), 6, 6);
        // Drawn over the face with its outline pen and gradient brush still set, so each symbol
        // has to choose its own. The face is centred on (16.5, 22.5).
        symbol(p);
    });
}

// False gives the down key.
QImage UpKey(bool up)
{
    return KeyIcon([up](QPainter &p) {
        p.setPen(Qt::NoPen);
        p.setBrush(Qt::white);
        // The down triangle is the up one mirrored about the middle of the key, y 22.5: the tip at
        // 13 becomes 32 and the base at 27 becomes 18.
        const QPolygonF triangle = up ? QPolygonF({{16.5, 13}, {25, 27}, {8, 27}})
                                      : QPolygonF({{16.5, 32}, {25, 18}, {8, 18}});
        p.drawPolygon(triangle);
    });
}

QImage TestKey()
{
    return KeyIcon([](QPainter &p) {
        p.setPen(Pen(QColor(0x1d, 0x21, 0x26), 1));
        p.setBrush(QColor(0xe0, 0x4a, 0x3a));
        // This disc has its centre at (16.5, 22.5), the middle of the key.
        p.drawEllipse(QRectF(6.5, 12.5, 20, 20));
    });
}

// The hand-held tester seen from above, filling the window: a dark case with
// the servo and battery leads plugged in at the side, the LED rows on their
// plates and the three keys in their wells. The window lays its port row, the
// explanation, "Check ID", the test settings and the web label over the case:
// those areas are left one plain dark colour, so light text reads on them and
// no printed lettering lies under a control.
QImage ServoTesterBackdrop()
{
    const QColor desk(0x15, 0x18, 0x1c);
    const QColor body(0x2a, 0x30, 0x37);
    const QColor plate(0x1f, 0x24, 0x2a);
    const QColor well(0x1b, 0x1f, 0x24);
    const QColor edge(0x0e, 0x10, 0x12);
    const QColor print(0xc5, 0xce, 0xd8);
    return Canvas(500, 500, [&](QPainter &p) {
        // Covers every pixel, so the picture is opaque and loses nothing when main() converts it
        // to a format without alpha. The desk shows only outside the rounded corners of the case.
        p.fillRect(QRect(0, 0, 500, 500), desk);

        // Leads plugged in at the right-hand edge: the servo's (brown, red,
        // orange) and the battery's (red, black), each named above its plug.
        auto lead = [&](qreal top, const QString &name, const QList<QColor> &wires) {
            for (int i = 0; i < wires.size(); ++i) {
                p.setPen(Pen(wires[i], 6));
                // The wires run past the right edge at 500, so their round ends are cut off and
                // they seem to continue outside.
                p.drawLine(QPointF(420, top + 10 + 12 * i), QPointF(504, top + 10 + 12 * i));
            }
            p.setPen(Pen(edge, 1.5));
            p.setBrush(QColor(0x17, 0x17, 0x17));
            // Painted after the wires to hide their starting ends at x 420. The height follows the
            // number of wires: 44 for three and 32 for two, leaving 10 above the first and below
            // the last.
            p.drawRoundedRect(QRectF(412, top, 30, 20 + 12 * (wires.size() - 1)), 3, 3);
            FillText(p, QRectF(402, top - 20, 60, 16), name, 11, print);
        };

        // The case.
        p.setPen(Pen(edge, 3));
        p.setBrush(body);
        // The case must come before the leads, plates and wells, because its fill would cover
        // them.
        p.drawRoundedRect(QRectF(4.5, 4.5, 491, 491), 24, 24);
        p.setPen(Pen(QColor(0x3a, 0x42, 0x4b), 1.5));
        p.setBrush(Qt::NoBrush);
        p.drawRoundedRect(QRectF(8.5, 8.5, 483, 483), 21, 21);
        lead(110, QStringLiteral("SERVO"),
             {QColor(0x6b, 0x42, 0x24), QColor(0xc8, 0x32, 0x2a), QColor(0xe8, 0x8c, 0x2a)});
        lead(188, QStringLiteral("BATT"), {QColor(0xc8, 0x32, 0x2a), QColor(0x10, 0x10, 0x10)});
        FillText(p, QRectF(30, 15, 220, 22), QStringLiteral("SERVO TESTER"), 13, print, true,
                 Qt::AlignLeft | Qt::AlignVCenter);

        // The LED rows on their plates, each LED dark in its socket with its
        // number printed above it: tens (10, 20, 30) above units (1 to 9).
        auto platePanel = [&](const QRectF &area) {
            p.setPen(Pen(QColor(0x48, 0x50, 0x5a), 1.5));
            p.setBrush(plate);
            p.drawRoundedRect(area, 8, 8);
        };
        auto led = [&](int left, int top, int number) {
            p.setPen(Pen(edge, 1));
            p.setBrush(QColor(0x3d, 0x10, 0x10));
            // The socket is 1.5 larger on each side than a 10 x 15 picture, the size LedIcon()
            // draws, placed at (left, top).
            p.drawRoundedRect(QRectF(left - 1.5, top - 1.5, 13, 18), 4, 4);
            // The box is 40 wide and starts 15 to the left, so the number is centred on left + 5,
            // the middle of the LED. It ends at top - 4, clear of the socket.
            FillText(p, QRectF(left - 15, top - 22, 40, 18), QString::number(number), 12, print);
        };
        platePanel(QRectF(30.5, 254.5, 203, 51));
        // The distances differ a little, 83 and then 81, so the positions are listed instead of
        // being worked out from one step.
        const int tensLeft[] = {49, 132, 213};
        for (int i = 0; i < 3; ++i)
            led(tensLeft[i], 282, 10 * (i + 1));
        platePanel(QRectF(30.5, 336.5, 373, 53));
        // Uneven as well, with steps of 40 to 42. The last socket ends at x 388.5, inside the
        // plate's right edge at 403.5.
        const int unitsLeft[] = {48, 90, 131, 173, 213, 253, 295, 336, 377};
        for (int i = 0; i < 9; ++i)
            led(unitsLeft[i], 364, i + 1);

        // Wells of the three rubber keys, each named beside it.
        p.setPen(Pen(edge, 1.5));
        p.setBrush(well);
        // Each well is 41 x 53, which leaves 4 on every side of a 33 x 45 key picture.
        for (const QRectF &keyWell : {QRectF(435, 265, 41, 53), QRectF(434, 347, 41, 53),
                                      QRectF(227, 424, 41, 53)})
            p.drawRoundedRect(keyWell, 9, 9);
        FillText(p, QRectF(425, 244, 61, 18), QStringLiteral("UP"), 12, print);
        FillText(p, QRectF(420, 403, 70, 18), QStringLiteral("DOWN"), 12, print);
        // Aligned to the right, so that the text ends 7 before the well at x 227 whatever its
        // width.
        FillText(p, QRectF(100, 433, 120, 18), QStringLiteral("TEST/SET"), 12, print, true,
                 Qt::AlignRight | Qt::AlignVCenter);
    });
}

// ---- faces and the robot -----------------------------------------------------

QImage FaceBackdrop()
{
    // Transparent where the editor paints the eye and mouth colours.
    return Canvas(90, 100, [](QPainter &p) {
        QPainterPath head;
        head.addRoundedRect(QRectF(3, 8, 84, 88), 22, 22);
        // Two eye openings and a mouth, placed evenly about x 45, the middle of the 90 pixel
        // picture.
        QPainterPath windows;
        windows.addRoundedRect(QRectF(12, 42, 31, 31), 6, 6);
        windows.addRoundedRect(QRectF(47, 42, 31, 31), 6, 6);
        windows.addRoundedRect(QRectF(36, 78, 18, 8), 3, 3);
        p.setPen(Pen(kInk, 2));
        p.setBrush(QColor(0xee, 0xf0, 0xf2));
        // The openings are cut out of the shape before filling. Painting them with a transparent
        // colour afterwards would change nothing, since the painter blends over what is there.
        p.drawPath(head.subtracted(windows));
        p.setBrush(Qt::NoBrush);
        // Without a brush this draws only the rims, so the openings stay transparent.
        p.drawPath(windows);
        p.drawLine(QPointF(45, 8), QPointF(45, 1.5));
        p.setBrush(kWarn);
        p.drawEllipse(QPointF(45, 2.5), 2, 2);
    });
}

// Joint positions on the 600 x 800 robot picture, by servo ID; the pose
// editor's leader lines end on them.
struct Joint
{
    int id;
    QPointF at;
};

// RobotPicture() takes its limbs and hubs from this table, so moving a joint moves both. The
// torso, head and hands have coordinates of their own and do not follow.
const Joint kJoints[] = {
    {2, {240, 450}}, {3, {240, 480}}, {4, {180, 590}}, {5, {150, 660}}, {6, {146, 696}},
    {16, {274, 262}}, {17, {220, 280}}, {18, {146, 330}}, {14, {270, 216}}, {15, {270, 222}},
    {13, {350, 220}}, {12, {326, 386}}, {7, {380, 450}}, {8, {380, 480}}, {9, {400, 590}},
    {10, {410, 650}}, {11, {410, 696}}, {19, {380, 260}}, {20, {440, 280}}, {21, {504, 340}},
};

QPointF JointAt(int id)
{
    for (const Joint &joint : kJoints) {
        if (joint.id == id)
            return joint.at;
    }
    // An unknown ID gives (0, 0) and no error: a limb using it would run to the top left corner of
    // the picture.
    return {};
}

// A limb: a rounded bar drawn as an outline.
void Limb(QPainter &p, const QPolygonF &points, qreal width)
{
    const QColor fill(0xe4, 0xe8, 0xee);
    p.setBrush(Qt::NoBrush);
    // The whole line is first drawn in ink, 5 wider, and then in the fill colour, which leaves an
    // outline of 2.5 on each side. Doing this segment by segment would put ink lines across the
    // bends.
    p.setPen(Pen(kInk, width + 5));
    p.drawPolyline(points);
    p.setPen(Pen(fill, width));
    p.drawPolyline(points);
}

// The inner dot has a fixed radius of 3, so radius must be larger than that for the ring to show.
void ServoHub(QPainter &p, QPointF at, qreal radius)
{
    p.setPen(Pen(kInk, 3));
    p.setBrush(QColor(0x9a, 0xa6, 0xb4));
    p.drawEllipse(at, radius, radius);
    p.setPen(Qt::NoPen);
    p.setBrush(kInk);
    p.drawEllipse(at, 3, 3);
}

QImage RobotPicture()
{
    QImage image(600, 800, QImage::Format_RGB32);
    // The picture is saved as a JPEG, which has no transparency, so it starts from opaque white.
    image.fill(Qt::white);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    const QColor shell(0xf4, 0xf6, 0xf9);

    // Legs: hip, thigh to knee, shin to ankle, then the foot.
    for (const auto &[hip, hipRoll, knee, ankle, footRoll] :
         {std::array<int, 5>{2, 3, 4, 5, 6}, std::array<int, 5>{7, 8, 9, 10, 11}}) {
        // The limbs are drawn before the body, so that the torso and pelvis hide their inner ends.
        Limb(p, {JointAt(hip), JointAt(hipRoll), JointAt(knee), JointAt(ankle), JointAt(footRoll)},
             38);
        const QPointF foot = JointAt(footRoll);
        p.setPen(Pen(kInk, 4));
        p.setBrush(shell);
        // Comes after the leg to cover its rounded end: the joint is at y 696 and the stroke
        // reaches 21.5 below it, to 717.5, while the foot starts at 710.
        p.drawRoundedRect(QRectF(foot.x() - 52, foot.y() + 14, 104, 30), 10, 10);
        p.drawLine(foot + QPointF(0, 6), foot + QPointF(0, 14));
    }
    // Arms: shoulder, upper arm, elbow, forearm to the hand.
    const QPointF leftHand(104, 430);
    const QPointF rightHand(540, 432);
    Limb(p, {JointAt(16), JointAt(17), JointAt(18), leftHand}, 30);
    Limb(p, {JointAt(19), JointAt(20), JointAt(21), rightHand}, 30);
    p.setPen(Pen(kInk, 4));
    p.setBrush(shell);
    // The hands are drawn over the ends of the forearms, moved 4 outwards and 18 down from them.
    p.drawEllipse(leftHand + QPointF(-4, 18), 20, 24);
    p.drawEllipse(rightHand + QPointF(4, 18), 20, 24);

    // Torso and pelvis.
    p.setPen(Pen(kInk, 4));
    p.setBrush(shell);
    p.drawRoundedRect(QRectF(256, 232, 126, 178), 24, 24);
    p.drawRoundedRect(QRectF(218, 414, 184, 52), 16, 16);
    p.setBrush(QColor(0xdd, 0xe3, 0xea));
    p.drawRoundedRect(QRectF(280, 262, 78, 84), 12, 12);
    p.setPen(Pen(kInk, 2));
    for (int i = 0; i < 3; ++i)
        p.drawLine(QPointF(294, 284 + 20 * i), QPointF(344, 284 + 20 * i));

    // Neck block and head.
    p.setPen(Pen(kInk, 4));
    p.setBrush(QColor(0xdd, 0xe3, 0xea));
    // Overlaps the top of the torso by 2, so no white gap shows between them. The joints 13, 14
    // and 15 lie on this block.
    p.drawRoundedRect(QRectF(258, 200, 104, 34), 10, 10);
    p.setBrush(shell);
    p.drawRoundedRect(QRectF(232, 52, 156, 140), 40, 40);
    p.setBrush(QColor(0x26, 0x2c, 0x33));
    p.drawRoundedRect(QRectF(252, 94, 116, 54), 22, 22);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0x00, 0xe5, 0xff));
    // The eyes sit 27 on either side of x 310, the middle of the head, and at y 121, the middle of
    // the visor.
    p.drawEllipse(QPointF(283, 121), 13, 13);
    p.drawEllipse(QPointF(337, 121), 13, 13);
    p.setPen(Pen(kInk, 4));
    p.drawLine(QPointF(296, 168), QPointF(324, 168));
    p.drawLine(QPointF(310, 52), QPointF(310, 30));
    p.setBrush(kWarn);
    // Drawn after the antenna's line, whose upper end at y 30 lies within the ball.
    p.drawEllipse(QPointF(310, 26), 7, 7);

    // The hubs come last, so that no body part hides a joint. Joints 14 and 15 are only 6 apart
    // and get small hubs; with a radius of 12 one would almost cover the other.
    for (const Joint &joint : kJoints)
        ServoHub(p, joint.at, joint.id == 14 || joint.id == 15 ? 6 : 12);
    return image;
}

// ---- about box ------------------------------------------------------------

// A stylised kestrel's head over a gear: the application's mark.
void DrawMark(QPainter &p, const QRectF &box)
{
    // Paired with restore() at the end, so the caller's pen, brush and coordinates come back
    // unchanged.
    p.save();
    p.translate(box.topLeft());
    // Everything below is laid out on a 256 x 256 grid and scaled to the box. Pens scale too: at
    // the 44 pixels of the wordmark a width of 4 becomes about 0.7.
    p.scale(box.width() / 256.0, box.height() / 256.0);
    QPainterPath gear;
    const int teeth = 12;
    // Places 24 points, one every 15 degrees, alternately at radius 120 and 104, which gives
    // twelve pointed teeth.
    for (int i = 0; i < teeth * 2; ++i) {
        const qreal angle = M_PI * i / teeth;
        const qreal r = (i % 2 == 0) ? 120 : 104;
        const QPointF point(128 + r * std::cos(angle), 128 + r * std::sin(angle));
        // The path has to be moved to its first point, (248, 128). A lineTo() there would begin at
        // (0, 0) and add a stray line.
        if (i == 0)
            gear.moveTo(point);
        else
            gear.lineTo(point);
    }
    gear.closeSubpath();
    p.setPen(Pen(kInk, 4));
    p.setBrush(kAccent);
    p.drawPath(gear);
    p.setBrush(kPaper);
    // Radius 88 against the 104 between the teeth leaves a gear ring at least about 16 wide.
    p.drawEllipse(QPointF(128, 128), 88, 88);

    QPainterPath bird;
    bird.moveTo(70, 170);
    bird.cubicTo(70, 100, 110, 66, 160, 70);
    bird.cubicTo(186, 72, 200, 88, 204, 104);
    bird.lineTo(184, 118);
    bird.cubicTo(190, 140, 176, 176, 140, 196);
    // The last curve returns to (70, 170), where the path began, so the outline is closed.
    bird.cubicTo(112, 210, 84, 200, 70, 170);
    p.setBrush(QColor(0xc8, 0x6a, 0x2c));
    p.drawPath(bird);
    p.setBrush(kInk);
    p.drawEllipse(QPointF(160, 98), 9, 9);
    p.setPen(Pen(kInk, 5));
    p.drawLine(QPointF(150, 112), QPointF(140, 140));
    p.restore();
}

QImage AppIcon()
{
    return Canvas(256, 256, [](QPainter &p) { DrawMark(p, QRectF(0, 0, 256, 256)); });
}

QImage Wordmark()
{
    return Canvas(300, 50, [](QPainter &p) {
        DrawMark(p, QRectF(4, 3, 44, 44));
        // DrawMark() has restored the coordinates, so this box is in pixels of the picture. It
        // starts 8 to the right of the mark, which ends at x 48.
        FillText(p, QRectF(56, 0, 244, 50), QStringLiteral("Kestrova"), 34, kInk, true,
                 Qt::AlignLeft | Qt::AlignVCenter);
    });
}

QImage MakerBadge()
{
    return Canvas(128, 32, [](QPainter &p) {
        p.setPen(Pen(kInk, 1.5));
        p.setBrush(kPaper);
        // Kept 1 inside the picture so that the 1.5 wide outline is not cut off at the edges.
        p.drawRoundedRect(QRectF(1, 1, 126, 30), 6, 6);
        FillText(p, QRectF(4, 1, 120, 30), QStringLiteral("Kestrova team"), 13, kAccent);
    });
}

} // namespace

int main(int argc, char *argv[])
{
    // Has to be set before the application object is made, which reads it. Offscreen drawing needs
    // no display, so the tool also runs on a build machine.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // Needed although no window opens: Qt's fonts, and so FillText(), require a QGuiApplication.
    QGuiApplication app(argc, argv);
    // Checked after the application object has taken out the options Qt itself understands, so
    // only the folder should be left. A wrong call returns 2, a failure to write returns 1.
    if (argc != 2) {
        QTextStream(stderr) << "usage: kestrova_images <output folder>\n";
        return 2;
    }
    QDir out(QString::fromLocal8Bit(argv[1]));
    // Creates the folder and missing parents, and also succeeds when it exists already.
    if (!out.mkpath(QStringLiteral("."))) {
        QTextStream(stderr) << "cannot create " << out.path() << "\n";
        return 1;
    }

    // These five are kept in variables because each goes into the list twice, plain and dimmed.
    const QImage trash = TrashIcon();
    const QImage up = ArrowIcon(-90, kAccent);
    const QImage down = ArrowIcon(90, kAccent);
    const QImage back = ArrowIcon(180, kInk);
    const QImage fore = ArrowIcon(0, kInk);
    // All pictures are drawn while this list is built, before the first file is written.
    const QList<std::pair<const char *, QImage>> pictures = {
        {"robotledpichalf.png", FaceBackdrop()},
        {"robot.jpg", RobotPicture()},
        {"dwb.png", UpKey(false)},
        {"upb.png", UpKey(true)},
        {"tsb.png", TestKey()},
        {"LED.png", LedIcon()},
        {"IMG_5962_500", ServoTesterBackdrop().convertToFormat(QImage::Format_RGB32)},
        {"hud_close_pressed.png", ClearSearchIcon()},
        {"tbsTrashD.png", Dimmed(trash)},
        {"tbsUpD.png", Dimmed(up)},
        {"tbsDownD.png", Dimmed(down)},
        {"tbsBackD.png", Dimmed(back)},
        {"tbsForeD.png", Dimmed(fore)},
        {"rbsDbg.png", DebugIcon()},
        {"tbsTrash.png", trash},
        {"tbsUp.png", up},
        {"tbsFore.png", fore},
        {"tbsDown.png", down},
        {"tbsBack.png", back},
        {"tbsPlus.png", PlusIcon()},
        {"rbsFndbtn.png", FindIcon()},
        {"rbsTbtn.png", BlockTextIcon()},
        {"rbsSave.png", SaveIcon(true)},
        {"rbsSaveG.png", SaveIcon(false)},
        {"rbsFolder.png", FolderIcon()},
        {"rbsReorder.png", OrderIcon(true)},
        {"rbsAutoOrder.png", OrderIcon(false)},
        {"Kestrova256.png", AppIcon()},
        {"maker128.png", MakerBadge()},
        {"KestrovaLogo.png", Wordmark()},
        {"CardLogo.png", CardIcon()},
    };
    for (const auto &[name, image] : pictures) {
        const QString file = QString::fromLatin1(name);
        // The backdrop has no extension: it is a PNG, so that the plain areas
        // under the tester's texts stay exactly plain.
        const char *format = file.endsWith(QLatin1String(".jpg")) ? "JPG" : "PNG";
        // The format is passed explicitly, because Qt could not tell it from a name without an
        // extension. Quality 90 is for the JPEG; -1 leaves the PNG files at Qt's default. The
        // first failure ends the run, and files written before it stay in the folder.
        if (!image.save(out.filePath(file), format, format[0] == 'J' ? 90 : -1)) {
            QTextStream(stderr) << "cannot write " << file << "\n";
            return 1;
        }
    }
    return 0;
}
