#pragma once

#include <QImage>
#include <QString>

// The application's pictures, loaded from the resources on first use and kept
// for the run, so that repaints read them only once.
//
// `name` is the picture's file name without the extension ("tbsPlus"); the
// result is a null image when the picture cannot be loaded, and the next call
// tries again.
QImage ProjectImage(const QString &name);

// One getter per picture, named after its file.
namespace ProjectImages {
#define KESTROVA_PROJECT_IMAGES(X) \
    X(robotledpichalf, "robotledpichalf.png") \
    X(robot, "robot.jpg") \
    X(dwb, "dwb.png") \
    X(upb, "upb.png") \
    X(tsb, "tsb.png") \
    X(LED, "LED.png") \
    X(IMG_5962_500, "IMG_5962_500") \
    X(hud_close_pressed, "hud_close_pressed.png") \
    X(tbsTrashD, "tbsTrashD.png") \
    X(tbsUpD, "tbsUpD.png") \
    X(tbsDownD, "tbsDownD.png") \
    X(tbsBackD, "tbsBackD.png") \
    X(tbsForeD, "tbsForeD.png") \
    X(rbsDbg, "rbsDbg.png") \
    X(tbsTrash, "tbsTrash.png") \
    X(tbsUp, "tbsUp.png") \
    X(tbsFore, "tbsFore.png") \
    X(tbsDown, "tbsDown.png") \
    X(tbsBack, "tbsBack.png") \
    X(tbsPlus, "tbsPlus.png") \
    X(rbsFndbtn, "rbsFndbtn.png") \
    X(rbsTbtn, "rbsTbtn.png") \
    X(rbsSave, "rbsSave.png") \
    X(rbsSaveG, "rbsSaveG.png") \
    X(rbsFolder, "rbsFolder.png") \
    X(rbsReorder, "rbsReorder.png") \
    X(rbsAutoOrder, "rbsAutoOrder.png") \
    X(Kestrova256, "Kestrova256.png") \
    X(maker128, "maker128.png") \
    X(KestrovaLogo, "KestrovaLogo.png") \
    X(CardLogo, "CardLogo.png")

#define KESTROVA_DECLARE_IMAGE(name, file) QImage name();
KESTROVA_PROJECT_IMAGES(KESTROVA_DECLARE_IMAGE)
#undef KESTROVA_DECLARE_IMAGE

// The resource path of a picture file: ":/images/robot.jpg".
QString ResourcePath(const QString &file);
} // namespace ProjectImages
