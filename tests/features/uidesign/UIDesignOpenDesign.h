#pragma once

#include "features/uidesign/UIDesignRepository.h"
#include "features/uidesign/UIDesignViewModel.h"

#include "UIDesignTestHelpers.h"

#include <gtest/gtest.h>

#include <QStringList>

#include <memory>

namespace UIDesignTest {

// A test on one stored design open in a view model, the way the canvas, its controller and the
// panels are tested: an empty table first, then the design "D" with the chosen elements (zoom 1,
// no pan), the view model's toasts kept in order.
class OpenDesignTest : public ::testing::Test
{
protected:
    void SetUp() override { reset(); }

    // Call through ASSERT_NO_FATAL_FAILURE: a design that does not open ends the test.
    void openDesign(const QList<UIDesignElement> &elements)
    {
        ASSERT_TRUE(UIDesignRepository::shared().save(document("D", "Design", elements)));
        vm = std::make_unique<UIDesignViewModel>(UIDesignRepository::shared(),
            [this](const QString &text, ToastKind) { toasts << text; });
        vm->loadDocuments();
        ASSERT_TRUE(vm->selectedDocument());
    }
    // The open design's element with the id, as it is now; a missing one fails the test and
    // reads as a default element.
    const UIDesignElement &get(const QString &id) const
    {
        if (const UIDesignElement *e = vm->selectedDocument()->element(id))
            return *e;
        ADD_FAILURE() << "no element " << id.toStdString();
        static const UIDesignElement missing;
        return missing;
    }

    std::unique_ptr<UIDesignViewModel> vm;
    QStringList toasts;
};

} // namespace UIDesignTest
