#include "update/ftp_transfer.h"

#include "update/installation_settings.h"

#include <QFile>
#include <QSaveFile>
#include <QUrl>
#include <curl/curl.h>
#include <mutex>

namespace vd {

FtpAccount FtpAccount::fromInstallation(const InstallationSettings& settings)
{
    FtpAccount a;
    a.host = settings.value(QStringLiteral("Update/Host")).trimmed();
    a.port = settings.value(QStringLiteral("Update/Port"), QStringLiteral("21")).toInt();
    a.user = settings.value(QStringLiteral("Update/User"));
    a.password = settings.value(QStringLiteral("Update/Password"));
    const QString plain = settings.value(QStringLiteral("Update/AllowPlain")).trimmed();
    a.allowPlain = plain == QLatin1String("1") || plain.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0;
    a.caFile = settings.value(QStringLiteral("Update/CaFile")).trimmed();
    const int connect = settings.value(QStringLiteral("Update/ConnectTimeout")).toInt();
    if (connect > 0)
        a.connectTimeoutSeconds = connect;
    const int stall = settings.value(QStringLiteral("Update/StallSeconds")).toInt();
    if (stall > 0)
        a.stallSeconds = stall;
    return a;
}

namespace {

struct Request {
    bool download = false;
    QString folder; // absolute or relative to the login folder
    QString remote;
    QString local;
};

Transfer::Outcome failure(int error, const QString& description)
{
    return { error, description };
}

// Turkish descriptions of what can go wrong; the number shown is libcurl's, except for the one case the
// operator is told to check the connection.
Transfer::Outcome describe(CURLcode code, bool connected)
{
    switch (code) {
    case CURLE_OK:
        return {};
    case CURLE_COULDNT_RESOLVE_HOST:
    case CURLE_COULDNT_RESOLVE_PROXY:
    case CURLE_COULDNT_CONNECT:
        return failure(Transfer::CannotConnect, QStringLiteral("Sunucuya bağlanılamadı."));
    case CURLE_OPERATION_TIMEDOUT:
        if (!connected)
            return failure(Transfer::CannotConnect, QStringLiteral("Sunucuya bağlanılamadı."));
        return failure(code, QStringLiteral("Sunucu yanıt vermiyor; aktarım zaman aşımına uğradı."));
    case CURLE_LOGIN_DENIED:
        return failure(code, QStringLiteral("Sunucu kullanıcı adını veya şifreyi kabul etmedi."));
    case CURLE_REMOTE_ACCESS_DENIED:
        return failure(code, QStringLiteral("Sunucudaki klasöre erişilemedi."));
    case CURLE_REMOTE_FILE_NOT_FOUND:
        return failure(code, QStringLiteral("Dosya sunucuda bulunamadı."));
    case CURLE_WRITE_ERROR:
        return failure(code, QStringLiteral("İndirilen dosya yazılamadı."));
    case CURLE_ABORTED_BY_CALLBACK:
        return failure(code, QStringLiteral("Aktarım durduruldu."));
    case CURLE_URL_MALFORMAT:
        return failure(code, QStringLiteral("Sunucu adresi geçersiz."));
    case CURLE_USE_SSL_FAILED:
        return failure(code,
            QStringLiteral("Sunucu şifreli bağlantıyı (TLS) kabul etmedi; parola açık metin olarak gönderilmedi."));
    case CURLE_PEER_FAILED_VERIFICATION:
        return failure(code, QStringLiteral("Sunucunun güvenlik sertifikası doğrulanamadı."));
    case CURLE_SSL_CACERT_BADFILE:
        return failure(code, QStringLiteral("Sertifika dosyası okunamadı (VenrokDorvanta.ini, [Update] CaFile)."));
    case CURLE_SSL_CONNECT_ERROR:
        return failure(code, QStringLiteral("Sunucuyla güvenli bağlantı kurulamadı."));
    default:
        // libcurl's own text for the code: fixed wording, never anything of the account.
        return failure(
            code, QStringLiteral("Aktarım başarısız oldu (%1).").arg(QString::fromUtf8(curl_easy_strerror(code))));
    }
}

QByteArray encodedPath(const QString& folder)
{
    // A leading %2F makes libcurl send one "CWD /abs/olute" from the login folder, as " CD /..." means.
    QByteArray out = folder.startsWith(u'/') ? QByteArray("%2F") : QByteArray();
    const QStringList parts = folder.split(u'/', Qt::SkipEmptyParts);
    for (int i = 0; i < parts.size(); ++i) {
        if (i > 0)
            out += '/';
        out += QUrl::toPercentEncoding(parts[i]);
    }
    return out;
}

bool plausibleHost(const QString& host)
{
    if (host.isEmpty())
        return false;
    for (QChar c : host)
        if (c.isSpace() || c == u'/' || c == u'@' || c == u'?' || c == u'#' || c == u'\\')
            return false;
    return true;
}

void globalInit()
{
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

size_t writeToFile(char* data, size_t size, size_t count, void* target)
{
    auto* file = static_cast<QSaveFile*>(target);
    const qint64 n = qint64(size * count);
    return file->write(data, n) == n ? size_t(n) : 0;
}

int progress(void* cancel, curl_off_t, curl_off_t, curl_off_t, curl_off_t)
{
    return static_cast<std::atomic_bool*>(cancel)->load() ? 1 : 0;
}

} // namespace

// Lives on the worker thread; owns the easy handle between requests so the connection is kept.
class FtpTransfer::Worker : public QObject {
public:
    Worker(const FtpAccount& account, std::shared_ptr<std::atomic_bool> cancel)
        : m_account(account)
        , m_cancel(std::move(cancel))
    {
        globalInit();
        m_curl = curl_easy_init();
    }
    ~Worker() override
    {
        if (m_curl)
            curl_easy_cleanup(m_curl);
    }

    Outcome run(const Request& request)
    {
        if (!m_curl)
            return failure(CURLE_FAILED_INIT, QStringLiteral("Aktarım bileşeni başlatılamadı."));
        if (m_account.host.isEmpty())
            return failure(CURLE_URL_MALFORMAT,
                QStringLiteral("Güncelleme sunucusu ayarlanmamış (VenrokDorvanta.ini, [Update] Host)."));
        if (!plausibleHost(m_account.host) || m_account.port <= 0 || m_account.port > 65535)
            return failure(CURLE_URL_MALFORMAT, QStringLiteral("Sunucu adresi geçersiz."));

        QByteArray host = QUrl::toAce(m_account.host);
        if (host.isEmpty())
            host = m_account.host.toLatin1();
        if (host.contains(':'))
            host = '[' + host + ']';
        QByteArray url = "ftp://" + host + ':' + QByteArray::number(m_account.port) + '/' + encodedPath(request.folder);
        if (!url.endsWith('/'))
            url += '/';
        if (request.download)
            url += QUrl::toPercentEncoding(request.remote);

        const QByteArray user = m_account.user.toUtf8();
        const QByteArray password = m_account.password.toUtf8();
        curl_easy_setopt(m_curl, CURLOPT_URL, url.constData());
        curl_easy_setopt(m_curl, CURLOPT_USERNAME, user.constData());
        curl_easy_setopt(m_curl, CURLOPT_PASSWORD, password.constData());
#if LIBCURL_VERSION_NUM >= 0x075500
        curl_easy_setopt(m_curl, CURLOPT_PROTOCOLS_STR, "ftp");
#endif
        // With a password nothing goes out before TLS is up: libcurl asks for it first and ends the
        // request when the server refuses, before USER and PASS.
        curl_easy_setopt(m_curl, CURLOPT_USE_SSL, long(m_account.requiresTls() ? CURLUSESSL_ALL : CURLUSESSL_TRY));
        if (!m_account.caFile.isEmpty())
            curl_easy_setopt(m_curl, CURLOPT_CAINFO, QFile::encodeName(m_account.caFile).constData());
        curl_easy_setopt(m_curl, CURLOPT_FTP_FILEMETHOD, long(CURLFTPMETHOD_SINGLECWD));
        curl_easy_setopt(m_curl, CURLOPT_NOSIGNAL, 1L);
        curl_easy_setopt(m_curl, CURLOPT_CONNECTTIMEOUT, long(m_account.connectTimeoutSeconds));
        curl_easy_setopt(m_curl, CURLOPT_SERVER_RESPONSE_TIMEOUT, long(m_account.stallSeconds));
        curl_easy_setopt(m_curl, CURLOPT_LOW_SPEED_LIMIT, 1L);
        curl_easy_setopt(m_curl, CURLOPT_LOW_SPEED_TIME, long(m_account.stallSeconds));
        curl_easy_setopt(m_curl, CURLOPT_NOPROGRESS, 0L);
        curl_easy_setopt(m_curl, CURLOPT_XFERINFOFUNCTION, &progress);
        curl_easy_setopt(m_curl, CURLOPT_XFERINFODATA, m_cancel.get());

        QSaveFile file(request.local);
        if (request.download) {
            // Unbuffered: a full disk shows at write(), which the commit of Qt 6.4 would not notice.
            if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
                return failure(CURLE_WRITE_ERROR, QStringLiteral("İndirilen dosya yazılamadı."));
            curl_easy_setopt(m_curl, CURLOPT_NOBODY, 0L);
            curl_easy_setopt(m_curl, CURLOPT_WRITEFUNCTION, &writeToFile);
            curl_easy_setopt(m_curl, CURLOPT_WRITEDATA, &file);
        } else {
            // Only log in and change the folder.
            curl_easy_setopt(m_curl, CURLOPT_NOBODY, 1L);
            curl_easy_setopt(m_curl, CURLOPT_WRITEFUNCTION, nullptr);
            curl_easy_setopt(m_curl, CURLOPT_WRITEDATA, nullptr);
        }

        const CURLcode code = curl_easy_perform(m_curl);
        curl_easy_setopt(m_curl, CURLOPT_WRITEDATA, nullptr); // the file object ends with this request
        curl_off_t connectTime = 0;
        curl_easy_getinfo(m_curl, CURLINFO_CONNECT_TIME_T, &connectTime);
        Outcome outcome = describe(code, connectTime > 0);
        if (request.download) {
            if (outcome.ok() && !file.commit())
                outcome = failure(CURLE_WRITE_ERROR, QStringLiteral("İndirilen dosya yazılamadı."));
            else if (!outcome.ok())
                file.cancelWriting(); // the temporary file goes; nothing partial is left
        }
        return outcome;
    }

private:
    FtpAccount m_account;
    std::shared_ptr<std::atomic_bool> m_cancel;
    CURL* m_curl = nullptr;
};

FtpTransfer::FtpTransfer(const FtpAccount& account, QObject* parent)
    : Transfer(parent)
    , m_cancel(std::make_shared<std::atomic_bool>(false))
{
    m_worker = new Worker(account, m_cancel);
    m_worker->moveToThread(&m_thread);
    m_thread.setObjectName(QStringLiteral("FtpTransfer"));
    m_thread.start();
}

FtpTransfer::~FtpTransfer()
{
    m_cancel->store(true);
    m_thread.quit();
    m_thread.wait();
    delete m_worker;
}

void FtpTransfer::execute(const QString& command)
{
    if (m_busy) {
        // One request at a time; the running one goes on.
        m_last = failure(CURLE_AGAIN, QStringLiteral("Önceki istek henüz bitmedi."));
        return;
    }
    const QString text = command.trimmed();
    Request request;
    if (text.startsWith(QLatin1String("CD "), Qt::CaseInsensitive)) {
        const QString folder = text.mid(3).trimmed();
        request.folder = folder.startsWith(u'/') || m_folder.isEmpty() ? folder : m_folder + u'/' + folder;
    } else if (text.startsWith(QLatin1String("GET "), Qt::CaseInsensitive)) {
        const QString rest = text.mid(4).trimmed();
        const int blank = rest.indexOf(u' ');
        request.download = true;
        request.folder = m_folder;
        request.remote = blank > 0 ? rest.left(blank) : QString();
        request.local = blank > 0 ? rest.mid(blank + 1) : QString();
    }
    const bool valid = request.download ? !request.remote.isEmpty() && !request.local.isEmpty()
            && !request.remote.contains(u'/') && !request.remote.contains(u'\\')
                                        : !request.folder.isEmpty();
    if (!valid) {
        m_last = failure(CURLE_URL_MALFORMAT, QStringLiteral("Geçersiz istek."));
        return;
    }
    if (!request.download)
        m_folder = request.folder;

    m_busy = true;
    Worker* worker = m_worker;
    QMetaObject::invokeMethod(
        worker,
        [this, worker, request] {
            const Outcome outcome = worker->run(request);
            QMetaObject::invokeMethod(
                this, [this, outcome] { finish(outcome); }, Qt::QueuedConnection);
        },
        Qt::QueuedConnection);
}

void FtpTransfer::finish(const Outcome& outcome)
{
    m_busy = false;
    m_last = outcome;
    Q_EMIT finished();
}

} // namespace vd
