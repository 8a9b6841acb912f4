#pragma once

#include "remote/day_snapshot.h"

#include <QByteArray>
#include <QString>

namespace vd::web_pages {

// The web view's pages: Turkish HTML with no outside resource and no inline script (the page's one script
// and its style sheet are files of the server's own). Every text from the program or the client is escaped.
QString escape(const QString& text);

QByteArray login(const QString& message, const QByteArray& formToken);
// Durum: the time, running or stopped, the next bell, a holiday's reason, the warnings, what plays; for
// "yonetici" the action buttons, each leading to its "Emin misiniz?" page.
QByteArray status(
    const DaySnapshot& day, const QString& account, bool mayAct, const QByteArray& csrf, const QString& message);
// Bugün: today's bells in order with their outcome.
QByteArray today(const DaySnapshot& day, const QString& account, const QByteArray& csrf);
// "Emin misiniz?" before an action; the only form that carries it out.
QByteArray confirm(const RemoteActionInfo& action, const QString& account, const QByteArray& csrf);
QByteArray message(const QString& title, const QString& text);
// The part of Durum the page's script refreshes.
QByteArray statusJson(const DaySnapshot& day);

} // namespace vd::web_pages
