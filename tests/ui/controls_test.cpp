// The window's own controls: colour swatch, picture button, section controls,
// browser addresses, the report list and the page slots' placeholders.
#include <QLabel>
#include <QSignalSpy>
#include <QTest>

#include "imaging/run_report.h"
#include "ui/color_preview.h"
#include "ui/explorer_view.h"
#include "ui/link_static.h"
#include "ui/page_factory.h"
#include "ui/page_slot.h"
#include "ui/report_view.h"
#include "ui/static_block.h"
#include "ui/tab_ctrl.h"
#include "ui/support/ui_fixture.h"

// Each private slot is a Qt Test case; a slot ending in _data supplies the rows for the test of
// the same name.
class ControlsTest : public QObject {
  Q_OBJECT
 private slots:
  void colourPreviewShowsOnlyFullColourTexts_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QColor>("shown");
    QTest::addColumn<QString>("stored");
    const QColor panel(239, 239, 239);
    QTest::newRow("blank before") << " #00ff00" << QColor(0, 255, 0) << " #00ff00";
    QTest::newRow("upper case") << "#1A2B3C" << QColor(0x1A, 0x2B, 0x3C) << "#1A2B3C";
    // Texts that are not a full #RRGGBB colour show the panel colour and store nothing.
    QTest::newRow("six characters") << "#00FF0" << panel << "";
    QTest::newRow("standard") << "(Standard)" << panel << "";
    QTest::newRow("empty") << "" << panel << "";
    // A pair is read up to its first non-hex character, as the field always did.
    QTest::newRow("non-hex digit") << "#12G456" << QColor(0x12, 0x00, 0x56) << "#12G456";
  }
  void colourPreviewShowsOnlyFullColourTexts() {
    QFETCH(QString, text);
    QFETCH(QColor, shown);
    QFETCH(QString, stored);
    CStaticColorPreview preview;
    // A valid colour comes first, so a rejected text must replace it rather than leave it showing.
    preview.SetColor("#FFFFFF");
    preview.SetColor(text.toStdString());
    QCOMPARE(preview.shownColor(), shown);
    QCOMPARE(QString::fromStdString(preview.colorText()), stored);
    // The painted centre must match what shownColor reports.
    const QImage painted = preview.grab().toImage();
    QCOMPARE(painted.pixelColor(painted.width() / 2, painted.height() / 2), shown);
  }

  void pictureButtonIsNamedReachableAndClickable() {
    QWidget parent;
    CLinkStatic2 button("Anleitung", &parent);
    auto* other = new QLabel("x", &parent);
    Q_UNUSED(other);
    QCOMPARE(button.accessibleName(), QString("Anleitung"));
    QCOMPARE(button.toolTip(), QString("Anleitung"));
    QCOMPARE(button.cursor().shape(), Qt::PointingHandCursor);
    QVERIFY(button.focusPolicy() & Qt::TabFocus);
    QSignalSpy clicked(&button, &QAbstractButton::clicked);
    parent.show();
    button.setFocus();
    // Space while focused and a left click each emit clicked once, hence the count of 2.
    QTest::keyClick(&button, Qt::Key_Space);
    QTest::mouseClick(&button, Qt::LeftButton);
    QCOMPARE(clicked.count(), 2);
  }

  void pictureButtonSwapsToHoverPictureAndBack() {
    QPixmap normal(40, 20), hover(40, 20);
    normal.fill(Qt::red);
    hover.fill(Qt::blue);
    CLinkStatic2 button("Info");
    button.SetPictures(normal, hover);
    QCOMPARE(button.sizeHint(), QSize(40, 20));
    button.resize(button.sizeHint());
    // The enter and leave events are sent directly, so no real pointer is needed; (20, 10) is the
    // centre of the 40×20 picture.
    QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), QPointF(5, 5));
    QApplication::sendEvent(&button, &enter);
    QVERIFY(button.hovered());
    QCOMPARE(button.grab().toImage().pixelColor(20, 10), QColor(Qt::blue));
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(&button, &leave);
    QVERIFY(!button.hovered());
    QCOMPARE(button.grab().toImage().pixelColor(20, 10), QColor(Qt::red));
    // Disabled (a locked row): faded, never the hover picture.
    QWidget row;
    auto* locked = new CLinkStatic2("Info", &row);
    locked->SetPictures(normal, hover);
    locked->resize(locked->sizeHint());
    // Disabling the parent also disables the button inside it.
    row.setEnabled(false);
    QApplication::sendEvent(locked, &enter);
    const QColor faded = locked->grab().toImage().pixelColor(20, 10);
    // The fading may change the red, but the pixel must stay redder than blue, so it cannot be the
    // blue hover picture.
    QVERIFY2(faded != QColor(Qt::red) && faded.red() > faded.blue(), qPrintable(faded.name(QColor::HexArgb)));
  }

  void sectionFrameFillsPanelInsideFrameLine() {
    CStaticFrame frame;
    frame.resize(30, 20);
    const QImage painted = frame.grab().toImage();
    // The corner pixel lies on the frame line, the centre pixel on the panel.
    QCOMPARE(painted.pixelColor(0, 0), QColor(128, 128, 128));
    QCOMPARE(painted.pixelColor(15, 10), QColor(239, 239, 239));
  }

  void browserAddressesKeepEveryCharacterOfAFolderName() {
    const QUrl url = CExplorer1::FileUrl("/tmp/Tag 1 #2/100% \"gut\"/gvr00000.htm");
    // The round trip returns the path unchanged, so '#', '%', '"' and the spaces are neither lost
    // nor read as URL syntax.
    QCOMPARE(url.toLocalFile(), QString("/tmp/Tag 1 #2/100% \"gut\"/gvr00000.htm"));
    QVERIFY(url.toString(QUrl::FullyEncoded).contains("%2523") || url.toString(QUrl::FullyEncoded).contains("%23"));
    // A '#' read as the start of a fragment would have cut the path here.
    QVERIFY(!url.hasFragment());
    CExplorer1 view({});
    // Only absolute file paths are accepted; relative and empty addresses are refused.
    QVERIFY(!view.Navigate("relative/gvr00000.htm"));
    QVERIFY(!view.Navigate(""));
  }

  void reportListShowsEveryEntry() {
    RunReport report;
    report.Add("/a/b.jpg", "/out/b.jpg", "cannot read");
    // An entry with no source path still gets its row; the columns are source, output and reason.
    report.Add("", "/out/index.htm", "cannot write");
    ReportView view;
    view.ShowReport(report);
    QCOMPARE(view.topLevelItemCount(), 2);
    QCOMPARE(view.topLevelItem(0)->text(0), QString("/a/b.jpg"));
    QCOMPARE(view.topLevelItem(1)->text(1), QString("/out/index.htm"));
    QCOMPARE(view.topLevelItem(1)->text(2), QString("cannot write"));

    // Damaged pictures, and those that cost their worker, are named in the
    // user's words by their kind, whatever the reason says; the tool tip keeps the cause.
    const QString lost = QString::fromUtf8("Die Datei ist beschädigt oder wird nicht unterstützt");
    RunReport workers;
    workers.Add("/a/x.psd", "/out/x.jpg", "the file is damaged or not supported: its decoder crashed (Segmentation fault)",
                ReportKind::Damaged);
    workers.Add("/a/y.jpg", "/out/y.jpg", "the picture took longer than 240 seconds and was given up",
                ReportKind::Damaged);
    workers.Add("/a/z.jpg", "/out/z.jpg", "the file is damaged or not supported, says the text only");
    view.ShowReport(workers);
    // Both Damaged entries show the same user text whatever their reasons, while the third, of the
    // default kind, keeps its own reason even though it reads like one.
    QCOMPARE(view.topLevelItem(0)->text(2), lost);
    QCOMPARE(view.topLevelItem(1)->text(2), lost);
    QVERIFY(view.topLevelItem(0)->toolTip(2).contains("Segmentation fault"));
    QCOMPARE(view.topLevelItem(2)->text(2), QString("the file is damaged or not supported, says the text only"));
    // An empty report clears the rows of the previous one.
    view.ShowReport(RunReport{});
    QCOMPARE(view.topLevelItemCount(), 0);
  }

  void tabControlRefusesUnknownModes() {
    CEnTabCtrl tabs;
    QVERIFY(tabs.SetDrawMode(2));
    // A refused mode leaves the last accepted mode in place.
    QVERIFY(!tabs.SetDrawMode(3));
    QVERIFY(!tabs.SetDrawMode(-1));
    QCOMPARE(tabs.drawMode(), 2);
    QVERIFY(tabs.SetDrawMode(0));
    QCOMPARE(tabs.drawMode(), 0);
  }

  void ownerDrawnTabsAreWideElidedAndMarkTheSelectedOne() {
    CEnTabCtrl tabs;
    tabs.SetDrawMode(2);
    tabs.SetBackgroundColour(QColor(224, 224, 224));
    tabs.SetMinimumTabWidth(150);
    tabs.addTab(new QWidget, "A");
    tabs.addTab(new QWidget, "Ein sehr langer Titel, der nicht in einen Reiter passt, gar nicht");
    tabs.addTab(new QWidget, "C");
    tabs.setCurrentIndex(2);
    tabs.resize(520, 200);
    tabs.show();
    QTabBar* bar = tabs.tabBar();
    QVERIFY(bar->tabRect(0).width() >= 150);
    const QImage painted = bar->grab().toImage();
    const QRect selected = bar->tabRect(2);
    // The selected tab's top edge is painted (175, 175, 175), while an unselected tab shows the
    // background colour set above.
    QCOMPARE(painted.pixelColor(selected.center().x(), selected.top() + 2), QColor(175, 175, 175));
    const QRect other = bar->tabRect(0);
    QCOMPARE(painted.pixelColor(other.left() + 10, other.top() + 2), QColor(224, 224, 224));
    // The long title's tab is narrower than its text, so the title is elided rather than widening
    // the tab.
    QVERIFY(bar->tabRect(1).width() < bar->fontMetrics().horizontalAdvance(bar->tabText(1)));
  }

  void everySlotHasAPage() {
    ui_testing::UiFixture fixture;
    QWidget parent;
    for (int index = 0; index < kPageCount; ++index) {
      PageSlot* page = CreatePage(index, fixture.services, &parent);
      QVERIFY(page != nullptr);
      // Each page's widget becomes a child of parent, which deletes these widgets when it goes.
      QCOMPARE(page->Widget()->parent(), &parent);
    }
    // The first index past the last slot yields no page.
    QCOMPARE(CreatePage(kPageCount, fixture.services, &parent), nullptr);
  }
};

GALVORA_UI_TEST_MAIN(ControlsTest)
#include "controls_test.moc"
