// Build-time tool: draws the program icon into PNG files of the sizes the desktop wants, exactly
// as the game draws its window icon (ui/Widgets.cpp): a transparent square, the SVG stretched
// over it, antialiased. It paints into an image of the format behind the game's raster pixmaps,
// so it needs no window system.
//   render_icon SVG SIZE PNG [SIZE PNG]...

#include <QCoreApplication>
#include <QImage>
#include <QPainter>
#include <QSaveFile>
#include <QSvgRenderer>

#include <cstdio>

namespace {

int Fail(const QString& text) {
    std::fprintf(stderr, "render_icon: %s\n", qUtf8Printable(text));
    return 1;
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    if (args.size() < 3 || args.size() % 2 == 0)
        return Fail(QStringLiteral("usage: render_icon SVG SIZE PNG [SIZE PNG]..."));

    QSvgRenderer renderer(args[0]);
    if (!renderer.isValid()) return Fail(QStringLiteral("cannot read the picture '%1'").arg(args[0]));
    renderer.setAspectRatioMode(Qt::IgnoreAspectRatio);

    for (qsizetype i = 1; i < args.size(); i += 2) {
        bool ok = false;
        const int size = args[i].toInt(&ok);
        if (!ok || size < 1 || size > 4096) return Fail(QStringLiteral("bad size '%1'").arg(args[i]));

        QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        image.setDotsPerMeterX(3780);  // 96 dpi, as Qt writes a pixmap of a usual screen
        image.setDotsPerMeterY(3780);
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        renderer.render(&painter, QRectF(0, 0, size, size));
        painter.end();

        // Written whole or not at all, so that a failed build leaves no half picture behind.
        QSaveFile file(args[i + 1]);
        if (!file.open(QIODevice::WriteOnly) || !image.save(&file, "PNG") || !file.commit())
            return Fail(QStringLiteral("cannot write '%1': %2").arg(args[i + 1], file.errorString()));
    }
    return 0;
}
