// Without a usable database the UI design store reads nothing and writes nothing.
#include "features/uidesign/UIDesignRepository.h"
#include "features/uidesign/UIDesignViewModel.h"

#include "core/DatabaseManager.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

TEST(UIDesignNoDatabase, ReadsNothingAndReportsEveryWrite)
{
    // This file runs in a process of its own: the shared manager opens this file first.
    const QString folder = QDir::home().filePath(QStringLiteral("Kelo"));
    ASSERT_TRUE(QDir().mkpath(folder));
    QFile file(folder + QStringLiteral("/kelo.sqlite"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    const QByteArray before = "this is not a database, but text someone left here\n";
    file.write(before);
    file.close();
    UIDesignRepository &repository = UIDesignRepository::shared();
    ASSERT_EQ(repository.databaseManager().db(), nullptr);

    EXPECT_TRUE(repository.fetchAll().isEmpty());
    UIDesignDocument document = makeDemoUIDesignDocument();
    EXPECT_FALSE(repository.save(document));
    EXPECT_FALSE(repository.deleteDocument(document.id));

    QStringList toasts;
    UIDesignViewModel viewModel(repository, [&](const QString &text) { toasts << text; });
    viewModel.loadDocuments();
    EXPECT_TRUE(viewModel.documents().isEmpty());
    EXPECT_FALSE(viewModel.selectedDocument());
    viewModel.createDocument(QStringLiteral("未命名设计稿"));
    EXPECT_TRUE(viewModel.documents().isEmpty());
    EXPECT_EQ(toasts, QStringList({ QStringLiteral("创建设计稿失败") }));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), before);
}
