#include "registerUiClasses.h"

#include "bkCheckBox.h"
#include "bkCollection.h"
#include "bkCombobox.h"
#include "bkCommandButton.h"
#include "bkContainerControl.h"
#include "bkEditBox.h"
#include "bkGrid.h"
#include "bkListBox.h"
#include "bkOptionGroup.h"
#include "bkPage.h"
#include "bkPageFrame.h"
#include "bkShape.h"
#include "bkSpinner.h"
#include "bkTextBox.h"
#include "bkContainer.h"
#include "bkForm.h"
#include "bkImageControl.h"
#include "bkLabel.h"
#include "bkLine.h"
#include "bkObjectFactory.h"
#include "bkRelation.h"
#include "bkTimer.h"
#include "frmTopLevel.h"

namespace bk::ui {

namespace {
template <typename T>
void registerPlain(const QString& className)
{
    bkObjectFactory::registerClass(className, [](const QVariantList&) -> QObject* { return new T(); });
}
} // namespace

void registerClasses()
{
    registerKit<bkContainer>(QStringLiteral("bkContainer"));
    registerKit<bkLabel>(QStringLiteral("bkLabel"));
    registerKit<bkLine>(QStringLiteral("bkLine"));
    registerKit<bkRelation>(QStringLiteral("bkRelation"));
    registerKit<bkTimer>(QStringLiteral("bkTimer"));
    registerKit<bkForm>(QStringLiteral("bkForm"));
    registerKit<frmTopLevel>(QStringLiteral("frmTopLevel"));
    registerPlain<bkCollection>(QStringLiteral("bkCollection"));
    registerKit<bkImageControl>(QStringLiteral("bkImageControl"));
    registerKit<bkCheckBox>(QStringLiteral("bkCheckBox"));
    registerKit<bkCombobox>(QStringLiteral("bkCombobox"));
    registerKit<bkCommandButton>(QStringLiteral("bkCommandButton"));
    registerKit<bkContainerControl>(QStringLiteral("bkContainerControl"));
    registerKit<bkEditBox>(QStringLiteral("bkEditBox"));
    registerKit<bkGrid>(QStringLiteral("bkGrid"));
    registerKit<bkListBox>(QStringLiteral("bkListBox"));
    registerKit<bkOptionGroup>(QStringLiteral("bkOptionGroup"));
    registerKit<bkOptionGroupHorizontal>(QStringLiteral("bkOptionGroupHorizontal"));
    registerKit<bkPage>(QStringLiteral("bkPage"));
    registerKit<bkPageFrame>(QStringLiteral("bkPageFrame"));
    registerKit<bkShape>(QStringLiteral("bkShape"));
    registerKit<bkSpinner>(QStringLiteral("bkSpinner"));
    registerKit<bkTextBox>(QStringLiteral("bkTextBox"));
}

} // namespace bk::ui
