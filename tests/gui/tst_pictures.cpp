// Pictures, glyphs and window icons: drawn when first needed, each file read once, and looking
// exactly as they did when every frame was drawn up front at start-up.

#include <QtTest>

#include <QPainter>
#include <QPushButton>
#include <QSvgRenderer>
#include <QToolButton>

#include <memory>

#include "tests/gui/GuiTest.h"
#include "app/Forms.h"
#include "ui/Widgets.h"

namespace {

// A picture drawn straight from its file over a transparent pixmap of `size` at `ratio`.
QPixmap Drawn(const QString& file, QSize size, qreal ratio) {
    QPixmap pm((QSizeF(size) * ratio).toSize());
    pm.fill(Qt::transparent);
    QSvgRenderer r(file);
    r.setAspectRatioMode(Qt::IgnoreAspectRatio);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    r.render(&p, QRectF(QPointF(0, 0), QSizeF(pm.size())));
    p.end();
    pm.setDevicePixelRatio(ratio);
    return pm;
}

// A glyph icon as the game used to make it: both frames drawn at start-up at the ratios 1, 2
// and 3.
QIcon DrawnUpFront(const QString& glyph, QSize size) {
    const QString base = QStringLiteral(":/assets/") + glyph;
    QIcon icon;
    for (qreal ratio : {1.0, 2.0, 3.0}) {
        icon.addPixmap(Drawn(base + QStringLiteral(".svg"), size, ratio), QIcon::Normal);
        icon.addPixmap(Drawn(base + QStringLiteral("_disabled.svg"), size, ratio), QIcon::Disabled);
    }
    return icon;
}

QIcon GameGlyph(const QString& glyph, QSize size) {
    const QString base = QStringLiteral(":/assets/") + glyph;
    return ui::GlyphIcon(base + QStringLiteral(".svg"), base + QStringLiteral("_disabled.svg"), size);
}

// The resource files whose pictures have been read so far.
QStringList ReadPictures() {
    QStringList names;
    for (const QSvgRenderer* r :
         qApp->findChildren<QSvgRenderer*>(QString(), Qt::FindDirectChildrenOnly))
        names << r->objectName();
    names.sort();
    return names;
}

int Readings(const QString& resource) {
    return int(qApp->findChildren<QSvgRenderer*>(resource, Qt::FindDirectChildrenOnly).size());
}

// Shows a window without modality and lets it paint.
bool ShowAndPaint(QWidget* w) {
    w->show();
    if (!QTest::qWaitForWindowExposed(w)) return false;
    w->repaint();
    return true;
}

const struct {
    const char* name;
    int size;
} Glyphs[] = {{"ok", 18}, {"cancel", 18}, {"newgame", 18}, {"zoom_in", 16}, {"zoom_out", 16}};

}  // namespace

class tst_Pictures : public QObject {
    Q_OBJECT
private slots:
    void cleanup();

    void picturesReadWhenFirstShown();
    void windowIcons_data();
    void windowIcons();
    void glyphFramesAsBefore_data();
    void glyphFramesAsBefore();
    void glyphAtFractionalRatio_data();
    void glyphAtFractionalRatio();
    void buttonsLookAsBefore_data();
    void buttonsLookAsBefore();

private:
    std::unique_ptr<guitest::WorkFolder> folder;
};

void tst_Pictures::cleanup() {
    DestroyForms();
    folder.reset();
}

void tst_Pictures::picturesReadWhenFirstShown() {
    folder = std::make_unique<guitest::WorkFolder>("I61");
    const QStringList before = ReadPictures();
    CreateForms();
    QCOMPARE(ReadPictures(), before);

    // The main window reads the lake and its two zoom glyphs when it paints.
    QVERIFY(ShowAndPaint(frmMain));
    for (const char* file : {":/assets/lake.svg", ":/assets/zoom_in.svg", ":/assets/zoom_out_disabled.svg"})
        QCOMPARE(Readings(QLatin1String(file)), 1);
    const bool okReadBefore = before.contains(QStringLiteral(":/assets/ok.svg"));
    if (!okReadBefore) QCOMPARE(Readings(QStringLiteral(":/assets/ok.svg")), 0);
    QCOMPARE(Readings(QStringLiteral(":/assets/weather.svg")), before.contains(":/assets/weather.svg") ? 1 : 0);

    // The weather picture comes with its window; the check mark is read once for every window
    // with an OK button.
    for (QWidget* w : {static_cast<QWidget*>(MeteoForm), static_cast<QWidget*>(ExitForm),
                       static_cast<QWidget*>(frmSetup), static_cast<QWidget*>(NoMoneyForm)}) {
        QVERIFY(ShowAndPaint(w));
        w->hide();
    }
    for (const char* file : {":/assets/weather.svg", ":/assets/coins.svg", ":/assets/ok.svg",
                             ":/assets/cancel.svg"})
        QCOMPARE(Readings(QLatin1String(file)), 1);
    QCOMPARE(Readings(QStringLiteral(":/assets/about.svg")), before.contains(":/assets/about.svg") ? 1 : 0);
}

void tst_Pictures::windowIcons_data() {
    QTest::addColumn<QString>("window");
    QTest::addColumn<QString>("file");
    QTest::addColumn<int>("size");
    const QList<QPair<QString, QString>> windows{{"frmMain", ":/assets/app_icon.svg"},
                                                 {"AboutForm", ":/assets/factory_icon.svg"},
                                                 {"frmHelp", ":/assets/book_icon.svg"}};
    for (const auto& [window, file] : windows)
        for (int size : {16, 24, 32, 48, 64, 128})
            QTest::addRow("%s %d", qPrintable(window), size) << window << file << size;
}

void tst_Pictures::windowIcons() {
    QFETCH(QString, window);
    QFETCH(QString, file);
    QFETCH(int, size);
    folder = std::make_unique<guitest::WorkFolder>("I61");
    CreateForms();
    QWidget* w = window == "frmMain" ? frmMain : window == "AboutForm" ? static_cast<QWidget*>(AboutForm)
                                                                        : frmHelp;
    // The window system is offered the six sizes, each drawn by the icon engine on request.
    QCOMPARE(w->windowIcon().availableSizes(),
             (QList<QSize>{{16, 16}, {24, 24}, {32, 32}, {48, 48}, {64, 64}, {128, 128}}));
    const QImage icon = w->windowIcon().pixmap(size, size).toImage();
    QVERIFY(!icon.isNull());
    QCOMPARE(icon.size(), QSize(size, size));
    QVERIFY2(icon.pixelColor(size / 2, size / 2).alpha() > 0, "transparent in the middle");
    // It is the window's own picture.
    const QImage expected = Drawn(file, QSize(size, size), 1.0).toImage();
    QCOMPARE(icon.convertToFormat(expected.format()), expected);
}

void tst_Pictures::glyphFramesAsBefore_data() {
    QTest::addColumn<QString>("glyph");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<QSize>("request");
    QTest::addColumn<qreal>("ratio");
    QTest::addColumn<int>("mode");
    const QList<QPair<const char*, QIcon::Mode>> modes{
        {"normal", QIcon::Normal}, {"disabled", QIcon::Disabled}, {"active", QIcon::Active},
        {"selected", QIcon::Selected}};
    for (const auto& g : Glyphs) {
        const QSize size(g.size, g.size);
        for (qreal ratio : {1.0, 2.0, 3.0})
            for (const auto& [modeName, mode] : modes)
                QTest::addRow("%s x%g %s", g.name, ratio, modeName)
                    << QString::fromLatin1(g.name) << size << size << ratio << int(mode);
        // A button smaller than the glyph asks for less: the frame is shrunk to fit.
        QTest::addRow("%s shrunk", g.name)
            << QString::fromLatin1(g.name) << size << QSize(g.size / 2, g.size - 3) << 1.0
            << int(QIcon::Normal);
        QTest::addRow("%s shrunk, disabled", g.name)
            << QString::fromLatin1(g.name) << size << QSize(g.size - 5, g.size - 5) << 2.0
            << int(QIcon::Disabled);
        // A larger request gets the glyph at its own size, not stretched.
        QTest::addRow("%s larger", g.name)
            << QString::fromLatin1(g.name) << size << QSize(40, 40) << 1.0 << int(QIcon::Normal);
    }
}

void tst_Pictures::glyphFramesAsBefore() {
    QFETCH(QString, glyph);
    QFETCH(QSize, size);
    QFETCH(QSize, request);
    QFETCH(qreal, ratio);
    QFETCH(int, mode);
    const QIcon now = GameGlyph(glyph, size);
    QVERIFY(!now.isNull());
    QCOMPARE(now.actualSize(request), DrawnUpFront(glyph, size).actualSize(request));
    const QPixmap got = now.pixmap(request, ratio, QIcon::Mode(mode));
    const QPixmap expected = DrawnUpFront(glyph, size).pixmap(request, ratio, QIcon::Mode(mode));
    QCOMPARE(got.size(), expected.size());
    QCOMPARE(got.devicePixelRatio(), expected.devicePixelRatio());
    QCOMPARE(got.toImage(), expected.toImage());
}

void tst_Pictures::glyphAtFractionalRatio_data() {
    QTest::addColumn<QString>("glyph");
    QTest::addColumn<int>("size");
    QTest::addColumn<qreal>("ratio");
    QTest::addColumn<int>("pixels");
    QTest::newRow("ok x1.25") << "ok" << 18 << 1.25 << 23;
    QTest::newRow("ok x1.5") << "ok" << 18 << 1.5 << 27;
    QTest::newRow("zoom_in x1.75") << "zoom_in" << 16 << 1.75 << 28;
    QTest::newRow("cancel x2.5") << "cancel" << 18 << 2.5 << 45;
}

// On a screen with a ratio between the whole ones, the glyph is drawn for that ratio, not
// scaled down from a larger frame.
void tst_Pictures::glyphAtFractionalRatio() {
    QFETCH(QString, glyph);
    QFETCH(int, size);
    QFETCH(qreal, ratio);
    QFETCH(int, pixels);
    const QPixmap got = GameGlyph(glyph, QSize(size, size)).pixmap(QSize(size, size), ratio);
    QCOMPARE(got.size(), QSize(pixels, pixels));
    QCOMPARE(got.devicePixelRatio(), ratio);
    const QString file = QStringLiteral(":/assets/%1.svg").arg(glyph);
    QCOMPARE(got.toImage(), Drawn(file, QSize(size, size), ratio).toImage());
}

void tst_Pictures::buttonsLookAsBefore_data() {
    QTest::addColumn<QString>("button");
    QTest::addColumn<bool>("enabled");
    for (const char* button : {"setup Отмена", "exit OK", "input OK", "zoom in", "zoom out"}) {
        QTest::addRow("%s", button) << QString::fromUtf8(button) << true;
        QTest::addRow("%s, disabled", button) << QString::fromUtf8(button) << false;
    }
}

// A real button beside a twin that carries the icon drawn up front: they look the same, with
// the disabled frame on a disabled button.
void tst_Pictures::buttonsLookAsBefore() {
    QFETCH(QString, button);
    QFETCH(bool, enabled);
    folder = std::make_unique<guitest::WorkFolder>("I61");
    CreateForms();
    QAbstractButton* real = nullptr;
    QString glyph;
    if (button == QStringLiteral("setup Отмена")) real = frmSetup->btnCancel, glyph = "cancel";
    if (button == QStringLiteral("exit OK")) real = ExitForm->btnOk, glyph = "ok";
    if (button == QStringLiteral("input OK")) real = InputForm->btnOk, glyph = "ok";
    if (button == QStringLiteral("zoom in")) real = frmMain->btnZoomIn, glyph = "zoom_in";
    if (button == QStringLiteral("zoom out")) real = frmMain->btnZoomOut, glyph = "zoom_out";
    QVERIFY(real);

    QAbstractButton* twin = qobject_cast<QToolButton*>(real)
                                ? static_cast<QAbstractButton*>(new QToolButton(real->parentWidget()))
                                : new QPushButton(real->parentWidget());
    twin->setText(real->text());
    twin->setFont(real->font());
    twin->setFocusPolicy(real->focusPolicy());
    twin->setGeometry(real->geometry());
    twin->setIcon(DrawnUpFront(glyph, real->iconSize()));
    twin->setIconSize(real->iconSize());
    real->setEnabled(enabled);
    twin->setEnabled(enabled);

    const QImage shown = real->grab().toImage();
    // A dialog has one default button: the twin takes the part only once the real one is drawn.
    if (auto* push = qobject_cast<QPushButton*>(real); push && push->isDefault())
        static_cast<QPushButton*>(twin)->setDefault(true);
    const QImage before = twin->grab().toImage();
    delete twin;
    QCOMPARE(shown, before);
}

QTEST_MAIN(tst_Pictures)
#include "tst_pictures.moc"
