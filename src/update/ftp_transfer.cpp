/*
 * Runs FTP requests through libcurl on a worker thread and brings their outcomes back to the
 * owner's thread. execute() parses a "CD" or "GET" command into a Request and queues it to
 * Worker::run(), which sets up the easy handle, drives the transfer and turns the result into an
 * Outcome. finish() then arrives as a queued call, frees the object for the next request and emits
 * the signal. Downloaded bytes pass through writeToFile() into a PartFile, which takes the
 * target's name only after success. The atomic cancel flag is shared by both threads; folder, busy
 * state and last outcome stay on the owner's side.
 */
#include "update/ftp_transfer.h"

#include "core/installation_settings.h"

#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QUrl>
#include <curl/curl.h>
#include <functional>
#include <mutex>

#ifdef Q_OS_UNIX
#include <cerrno>
#include <fcntl.h>
#include <unistd.h>
#endif

namespace vd {

// User and password are not trimmed, so blanks in them count. A port that is no number becomes 0,
// which run() refuses; a timeout that is not a positive number leaves the struct's default in
// place.
FtpAccount FtpAccount::fromInstallation(const InstallationSettings& settings)
{
    FtpAccount a;
    a.host = settings.value(QStringLiteral("Update/Host")).trimmed();
    a.port = settings.value(QStringLiteral("Update/Port"), QStringLiteral("21")).toInt();
    a.user = settings.value(QStringLiteral("Update/User"));
    a.password = settings.value(QStringLiteral("Update/Password"));
    const QString plain = settings.value(QStringLiteral("Update/AllowPlain")).trimmed();
    // Anything but "1" or "true" (in any letter case) leaves this false, so a "yes" still demands
    // TLS for a password.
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

// One parsed command. It is copied into the queued call, so the worker reads none of FtpTransfer's
// own members while it runs.
struct Request {
    bool download = false;
    QString folder; // absolute or relative to the login folder
    QString remote;
    QString local;
    Transfer::Limits limits;
};

Transfer::Outcome failure(int error, const QString& description, Transfer::Cause cause = Transfer::Cause::None)
{
    return { error, description, cause };
}

// VB's "Disk full", in the style of the check's other local failures.
constexpr int DiskFullError = 61;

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
        // libcurl uses one code for a timeout while connecting and one during the transfer;
        // without a connect time it is reported like an unreachable server.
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

// Encoding each part by itself keeps the slashes between them, while a blank, '#' or '?' inside a
// name cannot break the URL: "/a b/c" becomes "%2Fa%20b/c". Empty parts are dropped.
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

// Refuses characters that would end the host part of the URL built in run() or shift it, such as
// '/' or '@'. Colons pass, as an IPv6 address needs them.
bool plausibleHost(const QString& host)
{
    if (host.isEmpty())
        return false;
    for (QChar c : host)
        if (c.isSpace() || c == u'/' || c == u'@' || c == u'?' || c == u'#' || c == u'\\')
            return false;
    return true;
}

// libcurl wants this done before the first handle is made, and not by two threads at once;
// call_once holds that for any number of Worker objects.
void globalInit()
{
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

// The file a download is written to: created new beside the target under a name of its own (exclusively,
// never through a link), renamed over the target when complete, removed otherwise.
class PartFile {
public:
    explicit PartFile(const QString& target)
        : m_target(target)
    {
    }
    // Cleans up on the early returns of run() too. After a successful commit() the path is empty,
    // so the finished target stays.
    ~PartFile() { discard(); }

    bool open()
    {
        const QFileInfo info(m_target);
        // Only a name that is already taken leads to another attempt, up to 16; any other failure,
        // such as a missing folder, ends the loop.
        for (int attempt = 0; attempt < 16 && !isOpen(); ++attempt) {
            m_path = info.absolutePath() + QStringLiteral("/.") + info.fileName() + QStringLiteral(".part-")
                + QString::number(QRandomGenerator::global()->generate64(), 36);
#ifdef Q_OS_UNIX
            // Mode 0600 keeps the file to its owner, and the rename carries that mode over to the
            // target.
            m_fd = ::open(
                QFile::encodeName(m_path).constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
            if (m_fd < 0 && errno != EEXIST)
                break;
#else
            m_file.setFileName(m_path);
            if (!m_file.open(QIODevice::WriteOnly | QIODevice::NewOnly | QIODevice::Unbuffered) && m_file.exists())
                continue;
            if (!m_file.isOpen())
                break;
#endif
        }
        // The last name tried may belong to a file that is not ours; with the path cleared,
        // discard() cannot delete it.
        if (!isOpen())
            m_path.clear();
        return isOpen();
    }

    // False when the disk took not all of it; diskFull() then says whether it was full.
    bool write(const char* data, qint64 n)
    {
#ifdef Q_OS_UNIX
        // A single write() may take less than it was given: if 4096 of 16384 bytes are taken, the
        // loop goes on with the other 12288. EINTR only means that a signal came first, so the
        // call is repeated.
        while (n > 0) {
            const ssize_t w = ::write(m_fd, data, size_t(n));
            if (w < 0 && errno == EINTR)
                continue;
            if (w <= 0) {
                m_diskFull = w < 0 && (errno == ENOSPC || errno == EDQUOT);
                return false;
            }
            data += w;
            n -= w;
        }
        return true;
#else
        if (m_file.write(data, n) == n)
            return true;
        m_diskFull = m_file.error() == QFileDevice::ResourceError;
        return false;
#endif
    }

    // Every byte on the disk, then the file under the target's name (a link there is replaced, not followed).
    bool commit()
    {
#ifdef Q_OS_UNIX
        // Synced before the rename, so that the target's name never stands for data still waiting
        // to be written. errno is read before close() can change it.
        const bool synced = ::fsync(m_fd) == 0;
        if (!synced)
            m_diskFull = errno == ENOSPC || errno == EDQUOT;
        const bool closed = ::close(m_fd) == 0;
        // Cleared even when close() failed, so that discard() does not close the same number
        // again, which could by then belong to another file.
        m_fd = -1;
        // On failure the path stays set and discard() removes the part file; the old target is
        // still there untouched.
        if (!synced || !closed
            || ::rename(QFile::encodeName(m_path).constData(), QFile::encodeName(m_target).constData()) != 0)
            return false;
#else
        m_file.close();
        // QFile::rename() does not overwrite an existing file, so the old target has to go first.
        QFile::remove(m_target);
        if (!QFile::rename(m_path, m_target))
            return false;
#endif
        m_path.clear();
        return true;
    }

    // May be called repeatedly: after commit() or an earlier discard() there is neither an open
    // file nor a path left, and nothing happens.
    void discard()
    {
#ifdef Q_OS_UNIX
        if (m_fd >= 0)
            ::close(m_fd);
        m_fd = -1;
        if (!m_path.isEmpty())
            ::unlink(QFile::encodeName(m_path).constData());
#else
        m_file.close();
        if (!m_path.isEmpty())
            QFile::remove(m_path);
#endif
        m_path.clear();
    }

    bool diskFull() const
    {
        return m_diskFull;
    }

private:
#ifdef Q_OS_UNIX
    bool isOpen() const
    {
        return m_fd >= 0;
    }
    int m_fd = -1;
#else
    bool isOpen() const
    {
        return m_file.isOpen();
    }
    QFile m_file;
#endif
    QString m_target;
    QString m_path;
    // Kept here because libcurl reports a failed write callback with one general code; run() reads
    // this to name the full disk.
    bool m_diskFull = false;
};

// What the write callback knows of the running download.
struct Sink {
    PartFile* file = nullptr;
    // 0 or less means no limit.
    qint64 maxBytes = 0;
    qint64 received = 0;
    // Set when writeToFile() refuses data for its size, which libcurl itself would report only as
    // a write error.
    bool tooBig = false;
    const std::atomic_bool* cancel = nullptr;
};

// Returning fewer bytes than offered makes libcurl end the transfer with CURLE_WRITE_ERROR. The
// real reason is left in the cancel flag, in tooBig or in the file's diskFull(), where run() looks
// for it.
size_t writeToFile(char* data, size_t size, size_t count, void* target)
{
    auto* sink = static_cast<Sink*>(target);
    const qint64 n = qint64(size * count);
    if (sink->cancel->load())
        return 0;
    // A server that sends more than the file may have is stopped here, whatever size it told.
    if (sink->maxBytes > 0 && sink->received + n > sink->maxBytes) {
        // The block is refused whole: with a limit of 1000 and 900 received, a block of 200 ends
        // the download and none of it is written.
        sink->tooBig = true;
        return 0;
    }
    if (!sink->file->write(data, n))
        return 0;
    sink->received += n;
    return size_t(n);
}

// libcurl's progress callback; a nonzero return aborts the transfer. It also covers the
// curl_easy_perform() fallback, where the loop in perform() does not watch the flag.
int cancelRequested(void* cancel, curl_off_t, curl_off_t, curl_off_t, curl_off_t)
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
        // If this fails, perform() falls back to curl_easy_perform(); without the easy handle
        // run() refuses each request.
        m_multi = curl_multi_init();
    }
    ~Worker() override
    {
        if (m_curl)
            curl_easy_cleanup(m_curl);
        if (m_multi)
            curl_multi_cleanup(m_multi);
    }

    // Runs on the worker thread and blocks it until the request ends. Unusable settings are
    // answered before anything reaches the network. Options stay on the easy handle between
    // requests, so the download branch and the folder branch both set the options in which they
    // differ.
    Outcome run(const Request& request)
    {
        if (!m_curl)
            return failure(CURLE_FAILED_INIT, QStringLiteral("Aktarım bileşeni başlatılamadı."));
        if (m_account.host.isEmpty())
            return failure(CURLE_URL_MALFORMAT,
                QStringLiteral("Güncelleme sunucusu ayarlanmamış (VenrokDorvanta.ini, [Update] Host)."));
        if (!plausibleHost(m_account.host) || m_account.port <= 0 || m_account.port > 65535)
            return failure(CURLE_URL_MALFORMAT, QStringLiteral("Sunucu adresi geçersiz."));

        // International names go out in their ASCII form; where toAce() yields nothing, the text
        // is used as it stands. An IPv6 address needs brackets, or its colons would be confused
        // with the one before the port.
        QByteArray host = QUrl::toAce(m_account.host);
        if (host.isEmpty())
            host = m_account.host.toLatin1();
        if (host.contains(':'))
            host = '[' + host + ']';
        QByteArray url = "ftp://" + host + ':' + QByteArray::number(m_account.port) + '/' + encodedPath(request.folder);
        // The closing slash marks the last part as a folder; without it libcurl would take it for
        // a file name. Folder "/a" with file "b.txt" gives the path "%2Fa/b.txt".
        if (!url.endsWith('/'))
            url += '/';
        if (request.download)
            url += QUrl::toPercentEncoding(request.remote);

        const QByteArray user = m_account.user.toUtf8();
        const QByteArray password = m_account.password.toUtf8();
        // libcurl copies the strings it is given, so these byte arrays need not outlive run().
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
        // libcurl must not use signals for its timeouts here, because the transfer runs outside
        // the main thread.
        curl_easy_setopt(m_curl, CURLOPT_NOSIGNAL, 1L);
        curl_easy_setopt(m_curl, CURLOPT_CONNECTTIMEOUT, long(m_account.connectTimeoutSeconds));
        curl_easy_setopt(m_curl, CURLOPT_SERVER_RESPONSE_TIMEOUT, long(m_account.stallSeconds));
        // Less than 1 byte per second for stallSeconds counts as a stall. A slow download that
        // keeps moving passes this test and is bounded only by CURLOPT_TIMEOUT.
        curl_easy_setopt(m_curl, CURLOPT_LOW_SPEED_LIMIT, 1L);
        curl_easy_setopt(m_curl, CURLOPT_LOW_SPEED_TIME, long(m_account.stallSeconds));
        // The progress function is called only while this option is 0.
        curl_easy_setopt(m_curl, CURLOPT_NOPROGRESS, 0L);
        curl_easy_setopt(m_curl, CURLOPT_XFERINFOFUNCTION, &cancelRequested);
        curl_easy_setopt(m_curl, CURLOPT_XFERINFODATA, m_cancel.get());
        // libcurl refuses a file the server says is larger before asking for it; the write callback stops one
        // that turns out larger than it said.
        curl_easy_setopt(m_curl, CURLOPT_MAXFILESIZE_LARGE, curl_off_t(qMax<qint64>(0, request.limits.maxBytes)));
        // 0 means no overall limit, as it does for the size above; negative values are raised to
        // it.
        curl_easy_setopt(m_curl, CURLOPT_TIMEOUT, long(qMax(0, request.limits.timeoutSeconds)));

        PartFile file(request.local);
        Sink sink;
        sink.file = &file;
        sink.maxBytes = request.limits.maxBytes;
        sink.cancel = m_cancel.get();
        if (request.download) {
            if (!file.open())
                return failure(CURLE_WRITE_ERROR, QStringLiteral("İndirilen dosya yazılamadı."));
            curl_easy_setopt(m_curl, CURLOPT_NOBODY, 0L);
            curl_easy_setopt(m_curl, CURLOPT_WRITEFUNCTION, &writeToFile);
            curl_easy_setopt(m_curl, CURLOPT_WRITEDATA, &sink);
        } else {
            // Only log in and change the folder.
            curl_easy_setopt(m_curl, CURLOPT_NOBODY, 1L);
            curl_easy_setopt(m_curl, CURLOPT_WRITEFUNCTION, nullptr);
            curl_easy_setopt(m_curl, CURLOPT_WRITEDATA, nullptr);
        }

        // Tells the overall limit from a stall, which end in the same code: with a limit of 30
        // seconds, a timeout after 29.5 seconds or later is put down to the limit.
        QElapsedTimer clock;
        clock.start();
        const CURLcode code = perform(sink);
        curl_easy_setopt(m_curl, CURLOPT_WRITEDATA, nullptr); // the sink ends with this request
        curl_off_t connectTime = 0;
        curl_easy_getinfo(m_curl, CURLINFO_CONNECT_TIME_T, &connectTime);
        // Stays -1 when the server told no size.
        curl_off_t remoteSize = -1;
        curl_easy_getinfo(m_curl, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &remoteSize);

        Outcome outcome = describe(code, connectTime > 0);
        // The cancel is looked at first, because a download stopped by it can look like a write
        // error. It wins even if the last byte has just arrived, and the file is then not
        // committed.
        if (m_cancel->load()) {
            outcome = failure(CURLE_ABORTED_BY_CALLBACK, QStringLiteral("Aktarım iptal edildi; alınanlar silindi."),
                Cause::Cancelled);
        } else if (code == CURLE_FILESIZE_EXCEEDED || sink.tooBig) {
            outcome = failure(CURLE_FILESIZE_EXCEEDED,
                QStringLiteral("Sunucudaki dosya (%1) izin verilenden büyük (en çok %2 bayt); aktarım durduruldu.")
                    .arg(request.remote)
                    .arg(request.limits.maxBytes),
                Cause::TooBig);
        } else if (file.diskFull()) {
            outcome = failure(DiskFullError,
                QStringLiteral("Disk dolu: %1 yazılamadı; alınanlar silindi.").arg(QFileInfo(request.local).fileName()),
                Cause::DiskFull);
        } else if (code == CURLE_OPERATION_TIMEDOUT && request.limits.timeoutSeconds > 0 && connectTime > 0
            && clock.elapsed() >= qint64(request.limits.timeoutSeconds) * 1000 - 500) {
            // The overall limit, not a stall: the server sends, only too slowly.
            outcome = failure(code,
                QStringLiteral("Sunucu çok yavaş: %1 %2 saniyede indirilemedi; aktarım durduruldu.")
                    .arg(request.download ? request.remote : QStringLiteral("istek"))
                    .arg(request.limits.timeoutSeconds),
                Cause::TooSlow);
        }
        // Set after the outcome may have been replaced, so that failures carry the size as well.
        outcome.remoteSize = remoteSize;
        if (request.download) {
            // A full disk may show only here, since the system can accept writes and fail them at
            // fsync().
            if (outcome.ok() && !file.commit()) {
                outcome = file.diskFull() ? failure(DiskFullError,
                              QStringLiteral("Disk dolu: %1 yazılamadı; alınanlar silindi.")
                                  .arg(QFileInfo(request.local).fileName()),
                              Cause::DiskFull)
                                          : failure(CURLE_WRITE_ERROR, QStringLiteral("İndirilen dosya yazılamadı."));
            }
            file.discard(); // nothing partial is left
        }
        return outcome;
    }

    // To be set before the first request, as m_report has no lock. The function is called on the
    // worker thread.
    void setProgressReport(std::function<void(qint64)> report)
    {
        m_report = std::move(report);
    }

private:
    // The request on the multi interface, so that a cancel is seen within a tenth of a second even while the
    // server sends nothing; the easy handle keeps the connection for the next request.
    CURLcode perform(const Sink& sink)
    {
        if (!m_multi)
            return curl_easy_perform(m_curl);
        if (curl_multi_add_handle(m_multi, m_curl) != CURLM_OK)
            return CURLE_FAILED_INIT;
        CURLcode result = CURLE_OK;
        QElapsedTimer sinceReport;
        sinceReport.start();
        qint64 reported = -1;
        for (;;) {
            int running = 0;
            if (curl_multi_perform(m_multi, &running) != CURLM_OK) {
                result = CURLE_FAILED_INIT;
                break;
            }
            bool done = false;
            int left = 0;
            while (CURLMsg* message = curl_multi_info_read(m_multi, &left)) {
                if (message->msg == CURLMSG_DONE && message->easy_handle == m_curl) {
                    // Copied at once, since the message is not valid after the handle has been
                    // removed.
                    result = message->data.result;
                    done = true;
                }
            }
            if (done)
                break;
            // Checked after the messages, so a transfer that has just ended keeps its own result
            // here.
            if (m_cancel->load()) {
                result = CURLE_ABORTED_BY_CALLBACK;
                break;
            }
            // At most five reports a second, and none while the count stands still.
            if (m_report && sink.received != reported && sinceReport.elapsed() >= 200) {
                reported = sink.received;
                sinceReport.restart();
                m_report(reported);
            }
            // Waits up to 100 ms, but returns early when a socket is ready, so the pause does not
            // slow a running download.
            curl_multi_poll(m_multi, nullptr, 0, 100, nullptr);
        }
        // Reached on every way out of the loop; a handle still attached could not be added for the
        // next request.
        curl_multi_remove_handle(m_multi, m_curl);
        // The final count goes out whatever the 200 ms say, so the display does not stop short of
        // it.
        if (m_report && sink.received != reported)
            m_report(sink.received);
        return result;
    }

private:
    FtpAccount m_account;
    std::shared_ptr<std::atomic_bool> m_cancel;
    CURL* m_curl = nullptr;
    // Transfers driven through this handle take their connections from its pool, so it too has to
    // outlive the single request.
    CURLM* m_multi = nullptr;
    std::function<void(qint64)> m_report;
};

FtpTransfer::FtpTransfer(const FtpAccount& account, QObject* parent)
    : Transfer(parent)
    , m_cancel(std::make_shared<std::atomic_bool>(false))
{
    // Created without a parent, because Qt does not move an object that has one to another thread;
    // the destructor deletes it instead.
    m_worker = new Worker(account, m_cancel);
    // From the worker's thread; the queued call is dropped should this object be gone by then.
    m_worker->setProgressReport([this](qint64 received) {
        QMetaObject::invokeMethod(
            this, [this, received] { Q_EMIT progress(received); }, Qt::QueuedConnection);
    });
    m_worker->moveToThread(&m_thread);
    m_thread.setObjectName(QStringLiteral("FtpTransfer"));
    m_thread.start();
}

// The order matters: the flag ends a running transfer, quit() leaves the event loop once the
// current call returns, and only after wait() can the worker be deleted without its thread still
// using it.
FtpTransfer::~FtpTransfer()
{
    m_cancel->store(true);
    m_thread.quit();
    m_thread.wait();
    delete m_worker;
}

// Returns at once. A command refused here, because of a running request or a malformed text, only
// sets the last outcome; finished() is not emitted for it, so a caller that waits for the signal
// alone would not notice.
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
        // A relative folder is added to the current one: "CD b" in "/a" gives "/a/b". In "/" it
        // gives "//b", where encodedPath() drops the empty part.
        request.folder = folder.startsWith(u'/') || m_folder.isEmpty() ? folder : m_folder + u'/' + folder;
    } else if (text.startsWith(QLatin1String("GET "), Qt::CaseInsensitive)) {
        const QString rest = text.mid(4).trimmed();
        // The first blank ends the remote name, so only the local path may contain blanks: "GET
        // a.zip /tmp/my file.zip" writes to "/tmp/my file.zip". Without a blank both stay empty
        // and the check below refuses the request.
        const int blank = rest.indexOf(u' ');
        request.download = true;
        request.folder = m_folder;
        request.remote = blank > 0 ? rest.left(blank) : QString();
        request.local = blank > 0 ? rest.mid(blank + 1) : QString();
    }
    // The remote name must be a bare file name, as its folder comes from the last "CD". An unknown
    // command leaves the folder empty and fails here too.
    const bool valid = request.download ? !request.remote.isEmpty() && !request.local.isEmpty()
            && !request.remote.contains(u'/') && !request.remote.contains(u'\\')
                                        : !request.folder.isEmpty();
    if (!valid) {
        m_last = failure(CURLE_URL_MALFORMAT, QStringLiteral("Geçersiz istek."));
        return;
    }
    // Remembered when the command is accepted, before the server has answered; a following "GET"
    // builds its path from it.
    if (!request.download)
        m_folder = request.folder;

    request.limits = m_limits;
    // Cleared while no request is running, so that an earlier cancel cannot stop this one.
    m_cancel->store(false);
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

// Only raises the flag: the request still ends through finish(), and isReady() stays false until
// then. Without a running request nothing happens.
void FtpTransfer::cancel()
{
    if (m_busy)
        m_cancel->store(true);
}

void FtpTransfer::finish(const Outcome& outcome)
{
    // Cleared before the signal, so that a slot on finished() can call execute() for the next step
    // right away.
    m_busy = false;
    m_last = outcome;
    Q_EMIT finished();
}

} // namespace vd
