#pragma once

#include <QColor>
#include <QIcon>
#include <QPixmap>
#include <QString>

// The line icons of the login and settings windows, drawn from inline SVG so
// that these windows carry their own pictures.
namespace TLoginIcons {
enum class TKind { Close, Settings, Update, Eye, EyeOff, Folder, Refresh, User, Lock, Logo, Server };
[[nodiscard]] QIcon Icon(TKind AKind, const QColor &AColor, int ASize = 24);
[[nodiscard]] QPixmap Pixmap(TKind AKind, const QColor &AColor, int ASize);
}
