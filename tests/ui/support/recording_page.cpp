// The recording page's one control.
#include "ui/support/recording_page.h"

#include <QVBoxLayout>

namespace ui_testing {

// All pages share the calls list, so it keeps the order of calls across pages. The one checkbox
// gives the page a control to act on.
RecordingPage::RecordingPage(int index, std::shared_ptr<QStringList> calls, QWidget* parent)
    : CTabPageBase(ShellColours{}, parent), index_(index), calls_(std::move(calls)) {
  auto* layout = new QVBoxLayout(this);
  control_ = new QCheckBox("Option", this);
  layout->addWidget(control_);
  layout->addStretch();
}

}  // namespace ui_testing
