#pragma once

#include <QList>
#include <QString>

#include <functional>

// The demonstration data of every feature that has some, in one list: the screenshot mode seeds
// it into a scratch home, and each feature adds its seeder here.
namespace DemoData {

struct Seeder
{
    QString feature;
    std::function<void()> seed;
};

const QList<Seeder> &seeders();
void seedAll();

} // namespace DemoData
