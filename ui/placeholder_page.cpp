// The placeholder page: its title as a section header.
#include "ui/placeholder_page.h"

#include <QVBoxLayout>

#include "ui/static_block.h"

PlaceholderPage::PlaceholderPage(const QString& title, const ShellColours& colours, QWidget* parent)
    : CTabPageBase(colours, parent) {
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(new CStaticBlock("   " + title, colours, this));
  layout->addStretch();
}
