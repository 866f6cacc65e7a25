/*
 * Turns Qt's random UUID into upper-case text without braces.
 */
#include "platform/Uuid.h"

#include <QUuid>

namespace Uuid {

QString upperCase()
{
    return QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper();
}

} // namespace Uuid
