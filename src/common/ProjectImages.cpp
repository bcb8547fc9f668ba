#include "common/ProjectImages.h"

#include <QHash>

namespace {

struct ImageFile
{
    const char *name;
    const char *file;
};

const ImageFile kImageFiles[] = {
#define KESTROVA_IMAGE_FILE(name, file) {#name, file},
    KESTROVA_PROJECT_IMAGES(KESTROVA_IMAGE_FILE)
#undef KESTROVA_IMAGE_FILE
};

QString FileOf(const QString &name)
{
    for (const ImageFile &image : kImageFiles) {
        if (name == QLatin1String(image.name))
            return QString::fromLatin1(image.file);
    }
    return QString();
}

} // namespace

QImage ProjectImage(const QString &name)
{
    // Only loaded pictures are kept: a failed load is tried again next time.
    static QHash<QString, QImage> loaded;
    const auto found = loaded.constFind(name);
    if (found != loaded.constEnd())
        return *found;
    const QString file = FileOf(name);
    if (file.isEmpty())
        return QImage();
    // The reader goes by content, so the picture without an extension loads too.
    const QImage image(ProjectImages::ResourcePath(file));
    if (!image.isNull())
        loaded.insert(name, image);
    return image;
}

namespace ProjectImages {

QString ResourcePath(const QString &file)
{
    return QStringLiteral(":/images/") + file;
}

#define KESTROVA_DEFINE_IMAGE(name, file) \
    QImage name() { return ProjectImage(QStringLiteral(#name)); }
KESTROVA_PROJECT_IMAGES(KESTROVA_DEFINE_IMAGE)
#undef KESTROVA_DEFINE_IMAGE

} // namespace ProjectImages
