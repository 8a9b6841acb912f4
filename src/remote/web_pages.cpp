/*
 * Builds the web view's pages as strings and returns them as UTF-8. Each public function puts its
 * body together, mostly from menu and row, and page wraps it in the common frame; text that comes
 * from outside the code is escaped at the point where it is inserted. An action takes two steps: a
 * button on the status page opens the confirm page, and that page's form posts the action. The ids
 * of the status rows are also the keys of statusJson, so the two must be kept alike.
 */
#include "remote/web_pages.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace vd::web_pages {

// toHtmlEscaped covers <, >, & and the double quote; the apostrophe is added so the result also
// fits a single-quoted attribute. It must come second: done first, the & of "&#39;" would itself
// be escaped to "&amp;#39;".
QString escape(const QString& text)
{
    return text.toHtmlEscaped().replace(u'\'', QStringLiteral("&#39;"));
}

namespace {

// The title is escaped here, so callers hand it over raw; the body is finished markup and goes in
// as it is. The three values are filled in by one arg call, which does not look for placeholders
// inside them, so a warning text containing "%3" comes through unchanged.
QString page(const QString& title, const QString& body, bool withScript = false)
{
    return QStringLiteral("<!DOCTYPE html>\n<html lang=\"tr\"><head><meta charset=\"utf-8\">"
                          "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">"
                          "<title>%1 - VenrokDorvanta</title><link rel=\"stylesheet\" href=\"/stil.css\">%3</head>"
                          "<body>%2</body></html>\n")
        .arg(escape(title), body, withScript ? QStringLiteral("<script src=\"/durum.js\" defer></script>") : QString());
}

// Marks the link whose path equals current; an empty current marks neither. The logout form
// carries the login's token because the server refuses a logout without it. The token is inserted
// unescaped, so it must contain no characters special to HTML.
QString menu(const QString& account, const QByteArray& csrf, const QString& current)
{
    auto link = [&](const QString& path, const QString& caption) {
        return path == current ? QStringLiteral("<a href=\"%1\" aria-current=\"page\">%2</a>").arg(path, caption)
                               : QStringLiteral("<a href=\"%1\">%2</a>").arg(path, caption);
    };
    return QStringLiteral("<header><nav>%1 %2</nav><form method=\"post\" action=\"/cikis\" class=\"cikis\">"
                          "<input type=\"hidden\" name=\"belirtec\" value=\"%3\"><span class=\"hesap\">%4</span>"
                          "<button type=\"submit\">Çıkış</button></form></header>")
        .arg(link(QStringLiteral("/durum"), QStringLiteral("Durum")),
            link(QStringLiteral("/bugun"), QStringLiteral("Bugün")), QString::fromLatin1(csrf), escape(account));
}

// Only the value is escaped: label and id must be fixed texts from the code. The id names the
// element that takes the matching statusJson value.
QString row(const QString& label, const QString& id, const QString& value)
{
    return QStringLiteral(
        "<div class=\"satir\"><span class=\"etiket\">%1</span><span id=\"%2\" class=\"deger\">%3</span></div>")
        .arg(label, id, escape(value));
}

QString runningText(bool running)
{
    return running ? QStringLiteral("Ziller çalışıyor") : QStringLiteral("Ziller durduruldu");
}

} // namespace

// The token in the hidden field must be the one the server sets as the login cookie in the same
// answer, because the post is accepted only when both agree. An empty message leaves the alert
// paragraph out.
QByteArray login(const QString& message, const QByteArray& formToken)
{
    QString body = QStringLiteral("<main class=\"giris\"><h1>VenrokDorvanta</h1><h2>Giriş</h2>");
    if (!message.isEmpty())
        body += QStringLiteral("<p class=\"uyari\" role=\"alert\">%1</p>").arg(escape(message));
    body += QStringLiteral("<form method=\"post\" action=\"/giris\">"
                           "<input type=\"hidden\" name=\"belirtec\" value=\"%1\">"
                           "<label for=\"kullanici\">Kullanıcı adı</label>"
                           "<input id=\"kullanici\" name=\"kullanici\" autocomplete=\"username\" required "
                           "autocapitalize=\"none\">"
                           "<label for=\"parola\">Parola</label>"
                           "<input id=\"parola\" name=\"parola\" type=\"password\" autocomplete=\"current-password\" "
                           "required>"
                           "<button type=\"submit\" id=\"giris\">Giriş</button></form></main>")
                .arg(QString::fromLatin1(formToken));
    return page(QStringLiteral("Giriş"), body).toUtf8();
}

// mayAct only decides whether the buttons are drawn. The right to act is checked again by the
// server when a confirm page is asked for and when the action is posted.
QByteArray status(
    const DaySnapshot& day, const QString& account, bool mayAct, const QByteArray& csrf, const QString& message)
{
    QString body = menu(account, csrf, QStringLiteral("/durum"));
    body += QStringLiteral("<main><h1>Durum</h1>");
    if (!message.isEmpty())
        body += QStringLiteral("<p class=\"bilgi\" role=\"status\">%1</p>").arg(escape(message));
    body += QStringLiteral("<section class=\"kart\">");
    body += row(QStringLiteral("Saat"), QStringLiteral("saat"), day.clock);
    body += row(QStringLiteral("Tarih"), QStringLiteral("tarih"), day.date);
    body += row(QStringLiteral("Durum"), QStringLiteral("calisma"), runningText(day.running));
    body += row(QStringLiteral("Sonraki zil"), QStringLiteral("sonraki-tur"), day.nextKind);
    body += row(QStringLiteral("Zil saati"), QStringLiteral("sonraki-saat"), day.nextTime);
    body += row(QStringLiteral("Kalan süre"), QStringLiteral("kalan"), day.timeLeft);
    body += row(QStringLiteral("Tatil"), QStringLiteral("tatil"), day.silentReason);
    body += row(QStringLiteral("Alarm"), QStringLiteral("alarm"), day.alarm);
    body += row(QStringLiteral("Çalıyor"), QStringLiteral("caliyor"), day.nowPlaying);
    // The list element is written even without warnings, so its id exists on the page from the
    // start.
    body += QStringLiteral("<div class=\"satir\"><span class=\"etiket\">Uyarılar</span><ul id=\"uyarilar\">");
    for (const QString& w : day.warnings)
        body += QStringLiteral("<li>%1</li>").arg(escape(w));
    body += QStringLiteral("</ul></div></section>");
    if (mayAct) {
        body += QStringLiteral("<section class=\"islemler\"><h2>İşlemler</h2>");
        for (const RemoteActionInfo& a : remoteActions()) {
            // noBellsEntry decides between the pair: with an entry for today only the undo is
            // offered, without one only the setting.
            if (a.action == RemoteAction::NoBellsToday && !day.noBellsEntry.isEmpty())
                continue;
            if (a.action == RemoteAction::UndoNoBells && day.noBellsEntry.isEmpty())
                continue;
            // While an alarm sounds only its end is offered; otherwise the four alarms.
            const bool alarmStart = a.action == RemoteAction::AlarmEarthquake || a.action == RemoteAction::AlarmFire
                || a.action == RemoteAction::AlarmEvacuation || a.action == RemoteAction::AlarmAllClear;
            // A non-empty alarm text stands for an active alarm, as the snapshot fills it only
            // then.
            if (alarmStart && !day.alarm.isEmpty())
                continue;
            if (a.action == RemoteAction::EndAlarm && day.alarm.isEmpty())
                continue;
            // A GET form that only opens the confirm page, so pressing the button changes nothing
            // yet. Key and caption go in unescaped, which suits the fixed table of actions but
            // would not suit text from users.
            body += QStringLiteral("<form method=\"get\" action=\"/onay\"><input type=\"hidden\" name=\"islem\" "
                                   "value=\"%1\"><button type=\"submit\">%2</button></form>")
                        .arg(QLatin1String(a.key), QString::fromUtf8(a.caption));
        }
        if (!day.noBellsEntry.isEmpty())
            body += QStringLiteral("<p class=\"not\">Bugün zil yok: %1</p>").arg(escape(day.noBellsEntry));
        body += QStringLiteral("</section>");
    }
    body += QStringLiteral("</main>");
    // This is the one page that asks for the script.
    return page(QStringLiteral("Durum"), body, true).toUtf8();
}

// Shows the bells in the order of the snapshot, which is already sorted by time. The reason for a
// silent day appears above the table or above the line that says there are no bells.
QByteArray today(const DaySnapshot& day, const QString& account, const QByteArray& csrf)
{
    QString body = menu(account, csrf, QStringLiteral("/bugun"));
    body += QStringLiteral("<main><h1>Bugün</h1><p>%1</p>").arg(escape(day.date));
    if (!day.silentReason.isEmpty())
        body += QStringLiteral("<p class=\"uyari\">%1</p>").arg(escape(day.silentReason));
    if (day.bells.isEmpty()) {
        body += QStringLiteral("<p>Bugün çalacak zil yok.</p>");
    } else {
        body += QStringLiteral("<table><thead><tr><th>Saat</th><th>Zil</th><th>Sonuç</th></tr></thead><tbody>");
        for (const DaySnapshot::Bell& b : day.bells) {
            // The row's class follows from the outcome text. "çalmadı" is compared as a beginning
            // because a reason may follow, as in "çalmadı: zil günlüğünde kaydı yok"; "bekliyor"
            // must match whole; everything else is styled as rung.
            const QString cls = b.outcome.startsWith(QStringLiteral("çalmadı")) ? QStringLiteral("calmadi")
                : b.outcome == QStringLiteral("bekliyor")                       ? QStringLiteral("bekliyor")
                                                                                : QStringLiteral("caldi");
            // The class is %4 although it stands first in the markup, because arg goes by number
            // and not by position.
            body += QStringLiteral("<tr class=\"%4\"><td>%1</td><td>%2</td><td>%3</td></tr>")
                        .arg(escape(b.time), escape(b.kind), escape(b.outcome), cls);
        }
        body += QStringLiteral("</tbody></table>");
    }
    body += QStringLiteral("</main>");
    return page(QStringLiteral("Bugün"), body).toUtf8();
}

// The form posts the action's key with the login's token, and handleAction checks both again. The
// empty path given to menu leaves both links unmarked, since this page is not in the menu.
QByteArray confirm(const RemoteActionInfo& action, const QString& account, const QByteArray& csrf)
{
    QString body = menu(account, csrf, QString());
    body += QStringLiteral("<main><h1>%1</h1><p class=\"soru\">Emin misiniz?</p>"
                           "<form method=\"post\" action=\"/islem\">"
                           "<input type=\"hidden\" name=\"belirtec\" value=\"%2\">"
                           "<input type=\"hidden\" name=\"islem\" value=\"%3\">")
                .arg(QString::fromUtf8(action.caption), QString::fromLatin1(csrf), QLatin1String(action.key));
    // Only this action takes a name. The browser enforces required and the length of 60; the
    // server repeats both, as a client need not follow them.
    if (action.action == RemoteAction::NoBellsToday)
        body += QStringLiteral("<label for=\"ad\">Adı (örneğin Kar tatili)</label>"
                               "<input id=\"ad\" name=\"ad\" maxlength=\"60\" required>");
    // "Hayır" is a plain link back to the status page, so declining posts nothing.
    body += QStringLiteral("<div class=\"dugmeler\"><button type=\"submit\" id=\"evet\">Evet</button>"
                           "<a class=\"dugme\" href=\"/durum\" id=\"hayir\">Hayır</a></div></form></main>");
    return page(QStringLiteral("Emin misiniz?"), body).toUtf8();
}

// The title is handed to page unescaped, because page escapes it itself; doing it here too would
// show "&amp;" for an "&". The heading is separate markup and needs its own escape.
QByteArray message(const QString& title, const QString& text)
{
    return page(title,
        QStringLiteral("<main><h1>%1</h1><p>%2</p><p><a href=\"/\">Ana sayfa</a></p></main>")
            .arg(escape(title), escape(text)))
        .toUtf8();
}

// The values are raw text with JSON quoting only, not HTML escaping, so whoever reads them must
// insert them as text and not as markup. The bells and today's no-bells entry are not included, so
// the buttons change only when the page is loaded again.
QByteArray statusJson(const DaySnapshot& day)
{
    QJsonObject o;
    o[QStringLiteral("saat")] = day.clock;
    o[QStringLiteral("tarih")] = day.date;
    o[QStringLiteral("calisma")] = runningText(day.running);
    o[QStringLiteral("sonraki-tur")] = day.nextKind;
    o[QStringLiteral("sonraki-saat")] = day.nextTime;
    o[QStringLiteral("kalan")] = day.timeLeft;
    o[QStringLiteral("tatil")] = day.silentReason;
    o[QStringLiteral("alarm")] = day.alarm;
    o[QStringLiteral("caliyor")] = day.nowPlaying;
    o[QStringLiteral("uyarilar")] = QJsonArray::fromStringList(day.warnings);
    return QJsonDocument(o).toJson(QJsonDocument::Compact);
}

} // namespace vd::web_pages
