// Keyboard and screen-reader access of the three pages and the IPTC dialog:
// every control has an accessible name, and Tab visits the controls in reading order.
#include <QAccessible>
#include <QDialog>
#include <QTest>

#include "ui/iptc_dialog.h"
#include "ui/support/settings_pages.h"
#include "ui/support/ui_fixture.h"

namespace {

// The named controls Tab reaches from `first` on, in order, until it comes back.
QStringList TabOrder(QWidget* first, QWidget* within) {
  QStringList names;
  QWidget* widget = first;
  do {
    if (within->isAncestorOf(widget) && (widget->focusPolicy() & Qt::TabFocus) && !widget->objectName().isEmpty() &&
        !names.contains(widget->objectName())) {
      names << widget->objectName();
    }
    widget = widget->nextInFocusChain();
  } while (widget != first);
  return names;
}

// Every control a user can reach (by Tab or by mouse) has a name a screen reader says.
void CheckAccessibleNames(QWidget* within) {
  for (QWidget* widget : within->findChildren<QWidget*>()) {
    if (widget->focusPolicy() == Qt::NoFocus || !widget->isVisibleTo(within)) continue;
    // The browser's own rendering widget is Chromium's; the browser itself has the name.
    if (widget->parentWidget() && QString(widget->parentWidget()->metaObject()->className()) == "CExplorer1") continue;
    QAccessibleInterface* access = QAccessible::queryAccessibleInterface(widget);
    QVERIFY(access);
    QVERIFY2(!access->text(QAccessible::Name).trimmed().isEmpty(),
             qPrintable(QString("%1 %2").arg(widget->metaObject()->className(), widget->objectName())));
  }
}

}  // namespace

class PageAccessTest : public QObject {
  Q_OBJECT
 private slots:
  void settingsPagesInReadingOrder() {
    ui_testing::UiFixture fixture;
    ui_testing::SettingsPages pages(fixture);
    pages.window.show();
    const QStringList image{"presetA", "widthA", "heightA", "prefixA", "presetB", "widthB", "heightB", "prefixB",
                            "presetC", "widthC", "heightC", "prefixC", "storageFolder", "filterIndex", "keepNames",
                            "formatIndex", "editMetadataTexts", "quality", "watermarkFile", "chooseWatermark",
                            "clearWatermark", "watermarkPosition", "watermarkTransparency", "watermarkSize",
                            "watermarkOffsetX", "watermarkOffsetY"};
    QCOMPARE(TabOrder(pages.imagePage->findChild<QWidget*>("presetA"), pages.imagePage), image);
    const QStringList settings{"columns", "rows", "ownPage", "chooseOwnPage", "captionFromIptc",
                               "captionFromJpegComment", "captionFromExif", "captionFromFileName", "fadeEffect",
                               "slideDuration", "noJavaScript", "tableWidth", "tableBorder", "cellSpacing",
                               "cellPadding", "backgroundColor", "backgroundColorChoose", "backgroundColorStandard",
                               "borderColor", "borderColorChoose", "borderColorStandard", "fontFace", "textColor",
                               "textColorChoose", "textColorStandard", "linkColor", "linkColorChoose",
                               "linkColorStandard", "textSize", "textSizeStandard"};
    QCOMPARE(TabOrder(pages.settingsPage->findChild<QWidget*>("columns"), pages.settingsPage), settings);
    CheckAccessibleNames(pages.projectPage);
    CheckAccessibleNames(pages.imagePage);
    CheckAccessibleNames(pages.settingsPage);
  }

  void iptcDialogInReadingOrder() {
    ui_testing::UiFixture fixture;
    CIPTCTags dialog(fixture.services);
    dialog.show();
    const QStringList order{"iptcTitle", "iptcCaption", "iptcCaptionFromImage", "iptcAuthor", "iptcCopyright",
                            "jpegComment", "jpegCommentFromImage", "saveDefaults", "apply", "cancel"};
    QCOMPARE(TabOrder(dialog.findChild<QWidget*>("iptcTitle"), &dialog), order);
    CheckAccessibleNames(&dialog);
  }

  // The pages fit the window a 1280 x 800 screen gives (nine tenths of it, less the bars).
  void pagesFitASmallScreen() {
    ui_testing::UiFixture fixture;
    ui_testing::SettingsPages pages(fixture);
    for (QWidget* page : {static_cast<QWidget*>(pages.projectPage), static_cast<QWidget*>(pages.imagePage),
                          static_cast<QWidget*>(pages.settingsPage)}) {
      const QSize needed = page->minimumSizeHint();
      QVERIFY2(needed.width() <= 1120 && needed.height() <= 540,
               qPrintable(QString("%1: %2 x %3").arg(page->metaObject()->className()).arg(needed.width()).arg(needed.height())));
    }
  }
};

GALVORA_UI_TEST_MAIN(PageAccessTest)
#include "page_access_test.moc"
