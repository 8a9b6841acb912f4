#include "sound/video_player.h"

#include "sound/qt_media_player.h"

#include <QFileInfo>
#include <QLoggingCategory>
#include <QMetaObject>
#include <QUrl>
#include <gst/app/gstappsink.h>
#include <gst/gst.h>
#include <gst/video/video-info.h>
#include <memory>

namespace vd {

namespace {

// A picture handed to the window keeps its GStreamer buffer mapped until the last copy of the picture is gone.
struct MappedSample {
    GstSample* sample = nullptr;
    GstMapInfo map {};
};

void releaseSample(void* data)
{
    auto* mapped = static_cast<MappedSample*>(data);
    gst_buffer_unmap(gst_sample_get_buffer(mapped->sample), &mapped->map);
    gst_sample_unref(mapped->sample);
    delete mapped;
}

QString uriOf(const QString& address)
{
    if (address.contains(QLatin1String("://")))
        return address;
    return QUrl::fromLocalFile(QFileInfo(address).absoluteFilePath()).toString(QUrl::FullyEncoded);
}

} // namespace

// Called on GStreamer's threads: they only wrap what they got and post it to the player's own thread.
struct VideoPlayerCallbacks {
    static GstFlowReturn newSample(GstAppSink* sink, gpointer data)
    {
        auto* self = static_cast<VideoPlayer*>(data);
        GstSample* sample = gst_app_sink_pull_sample(sink);
        if (!sample)
            return GST_FLOW_OK;
        GstBuffer* buffer = gst_sample_get_buffer(sample);
        GstVideoInfo info;
        if (!buffer || !gst_sample_get_caps(sample) || !gst_video_info_from_caps(&info, gst_sample_get_caps(sample))) {
            gst_sample_unref(sample);
            return GST_FLOW_OK;
        }
        auto* mapped = new MappedSample { sample, {} };
        if (!gst_buffer_map(buffer, &mapped->map, GST_MAP_READ)) {
            gst_sample_unref(sample);
            delete mapped;
            return GST_FLOW_OK;
        }
        const int width = GST_VIDEO_INFO_WIDTH(&info);
        const int height = GST_VIDEO_INFO_HEIGHT(&info);
        const int stride = GST_VIDEO_INFO_PLANE_STRIDE(&info, 0);
        if (width <= 0 || height <= 0 || stride < width * 4 || mapped->map.size < gsize(stride) * gsize(height)) {
            releaseSample(mapped);
            return GST_FLOW_OK;
        }
        const QImage frame(mapped->map.data, width, height, stride, QImage::Format_RGB32, releaseSample, mapped);
        const quint64 generation = self->m_generation.load();
        QMetaObject::invokeMethod(
            self, [self, frame, generation] { self->deliverFrame(frame, generation); }, Qt::QueuedConnection);
        return GST_FLOW_OK;
    }

    // libav's decoders take a thread and a picture buffer for each core by default: some 300 MB for a 1080p
    // clip on a 16-core PC. A board video needs no more than a few threads to keep up.
    static void elementSetup(GstElement*, GstElement* element, gpointer)
    {
        GstElementFactory* factory = gst_element_get_factory(element);
        const gchar* name = factory ? gst_plugin_feature_get_name(GST_PLUGIN_FEATURE(factory)) : nullptr;
        if (name && g_str_has_prefix(name, "avdec_")
            && g_object_class_find_property(G_OBJECT_GET_CLASS(element), "max-threads"))
            g_object_set(element, "max-threads", MaxDecoderThreads, nullptr);
    }

    static constexpr int MaxDecoderThreads = 4;

    static GstBusSyncReply busMessage(GstBus*, GstMessage* message, gpointer data)
    {
        auto* self = static_cast<VideoPlayer*>(data);
        switch (GST_MESSAGE_TYPE(message)) {
        case GST_MESSAGE_EOS:
        case GST_MESSAGE_ERROR:
            break;
        case GST_MESSAGE_STATE_CHANGED:
            if (GST_MESSAGE_SRC(message) != GST_OBJECT(self->m_pipeline))
                return GST_BUS_DROP;
            break;
        default:
            return GST_BUS_DROP;
        }
        gst_message_ref(message);
        const quint64 generation = self->m_generation.load();
        // A message whose player has gone with it is released with the posted call.
        std::shared_ptr<GstMessage> held(message, [](GstMessage* m) { gst_message_unref(m); });
        QMetaObject::invokeMethod(
            self, [self, held, generation] { self->handleMessage(held.get(), generation); }, Qt::QueuedConnection);
        return GST_BUS_DROP;
    }
};

VideoPlayer::VideoPlayer(QObject* parent)
    : MediaPlayer(parent)
    , m_status(QtMediaPlayer::Ready)
{
    if (!gst_is_initialized())
        gst_init(nullptr, nullptr);
    m_pipeline = gst_element_factory_make("playbin", nullptr);
    GstElement* sinkBin = gst_bin_new(nullptr);
    // The picture is scaled to the shown size and converted to 32-bit RGB in one pass (GStreamer 1.22's
    // videoconvertscale); an older GStreamer scales in the decoder's format and converts the smaller picture.
    GstElement* convertScale = gst_element_factory_make("videoconvertscale", nullptr);
    GstElement* toScale = convertScale ? nullptr : gst_element_factory_make("videoconvert", nullptr);
    GstElement* scale = convertScale ? nullptr : gst_element_factory_make("videoscale", nullptr);
    GstElement* convert = convertScale ? nullptr : gst_element_factory_make("videoconvert", nullptr);
    m_capsFilter = gst_element_factory_make("capsfilter", nullptr);
    m_appSink = gst_element_factory_make("appsink", nullptr);
    const bool converter = convertScale || (toScale && scale && convert);
    if (!m_pipeline || !sinkBin || !converter || !m_capsFilter || !m_appSink) {
        qWarning("vd.sound: GStreamer's playbin, videoconvertscale (or videoscale and videoconvert) or appsink is "
                 "missing; no board video");
        for (GstElement* e : { m_pipeline, sinkBin, convertScale, toScale, scale, convert, m_capsFilter, m_appSink })
            if (e)
                gst_object_unref(e);
        m_pipeline = m_capsFilter = m_appSink = nullptr;
        return;
    }
    // The nearest source pixel: a smoothed scale of every frame costs more for no difference that shows on a
    // board across a room.
    g_object_set(convertScale ? convertScale : scale, "method", 0, nullptr);
    GstElement* first = convertScale ? convertScale : toScale;
    if (convertScale) {
        gst_bin_add_many(GST_BIN(sinkBin), convertScale, m_capsFilter, m_appSink, nullptr);
        gst_element_link_many(convertScale, m_capsFilter, m_appSink, nullptr);
    } else {
        gst_bin_add_many(GST_BIN(sinkBin), toScale, scale, convert, m_capsFilter, m_appSink, nullptr);
        gst_element_link_many(toScale, scale, convert, m_capsFilter, m_appSink, nullptr);
    }
    GstPad* pad = gst_element_get_static_pad(first, "sink");
    gst_element_add_pad(sinkBin, gst_ghost_pad_new("sink", pad));
    gst_object_unref(pad);
    g_object_set(m_pipeline, "video-sink", sinkBin, nullptr);
    g_signal_connect(m_pipeline, "element-setup", G_CALLBACK(&VideoPlayerCallbacks::elementSetup), nullptr);
    // On time with the sound; a window that falls behind gets the newest picture, never a queue of old ones.
    g_object_set(m_appSink, "sync", TRUE, "max-buffers", 1u, "drop", TRUE, "enable-last-sample", FALSE, nullptr);
    GstAppSinkCallbacks callbacks {};
    callbacks.new_sample = &VideoPlayerCallbacks::newSample;
    gst_app_sink_set_callbacks(GST_APP_SINK(m_appSink), &callbacks, this, nullptr);
    GstBus* bus = gst_element_get_bus(m_pipeline);
    gst_bus_set_sync_handler(bus, &VideoPlayerCallbacks::busMessage, this, nullptr);
    gst_object_unref(bus);
    applyCaps();
}

VideoPlayer::~VideoPlayer()
{
    if (!m_pipeline)
        return;
    ++m_generation;
    // Going to NULL joins GStreamer's threads, so no callback reaches this object afterwards.
    gst_element_set_state(m_pipeline, GST_STATE_NULL);
    GstBus* bus = gst_element_get_bus(m_pipeline);
    gst_bus_set_sync_handler(bus, nullptr, nullptr, nullptr);
    gst_object_unref(bus);
    gst_object_unref(m_pipeline);
}

void VideoPlayer::handleMessage(GstMessage* message, quint64 generation)
{
    if (generation != m_generation.load())
        return;
    switch (GST_MESSAGE_TYPE(message)) {
    case GST_MESSAGE_EOS:
        m_ended = true;
        endWith(Finished);
        break;
    case GST_MESSAGE_ERROR: {
        GError* error = nullptr;
        gst_message_parse_error(message, &error, nullptr);
        m_error = error ? QString::fromUtf8(error->message) : QStringLiteral("video oynatılamadı");
        if (error)
            g_error_free(error);
        qWarning("vd.sound: board video %s: %s", qPrintable(m_address), qPrintable(m_error));
        endWith(Failed);
        break;
    }
    case GST_MESSAGE_STATE_CHANGED: {
        GstState oldState, newState, pending;
        gst_message_parse_state_changed(message, &oldState, &newState, &pending);
        if (newState == GST_STATE_PLAYING)
            setStatus(QtMediaPlayer::Playing);
        else if (newState == GST_STATE_PAUSED && oldState == GST_STATE_PLAYING && pending == GST_STATE_VOID_PENDING)
            setStatus(QtMediaPlayer::Paused);
        break;
    }
    default:
        break;
    }
}

void VideoPlayer::deliverFrame(const QImage& frame, quint64 generation)
{
    if (generation != m_generation.load() || m_status == Stopped)
        return;
    if (m_scaledSize.isEmpty() && m_nativeSize != frame.size()) {
        m_nativeSize = frame.size();
        chooseScale();
    }
    Q_EMIT frameReady(frame);
}

void VideoPlayer::endWith(const QString& status)
{
    // Back to the start, ready for play(); what is still on its way belongs to the sound that ended.
    ++m_generation;
    setPipelineState(GST_STATE_READY);
    setStatus(status);
    setStatus(Stopped);
}

void VideoPlayer::setPipelineState(int state)
{
    if (m_pipeline)
        gst_element_set_state(m_pipeline, GstState(state));
}

void VideoPlayer::setStatus(const QString& text)
{
    if (m_status == text)
        return;
    m_status = text;
    Q_EMIT statusChanged();
}

void VideoPlayer::setAddress(const QString& path)
{
    ++m_generation;
    setPipelineState(GST_STATE_NULL);
    m_address = path;
    m_error.clear();
    m_ended = false;
    // Another video may have another size: it comes at its own until its first picture tells it.
    m_nativeSize = QSize();
    if (!m_scaledSize.isEmpty()) {
        m_scaledSize = QSize();
        applyCaps();
    }
    if (path.isEmpty()) {
        setStatus(Stopped);
        return;
    }
    if (!m_pipeline) {
        m_error = QStringLiteral("GStreamer bileşenleri eksik");
        setStatus(QtMediaPlayer::Loading);
        endWith(Failed);
        return;
    }
    g_object_set(m_pipeline, "uri", uriOf(path).toUtf8().constData(), nullptr);
    setStatus(QtMediaPlayer::Loading);
    setPipelineState(GST_STATE_PLAYING);
}

void VideoPlayer::play()
{
    if (m_address.isEmpty() || !m_pipeline)
        return;
    if (m_status == QtMediaPlayer::Loading || m_status == QtMediaPlayer::Playing)
        return;
    if (m_status == QtMediaPlayer::Paused) {
        setPipelineState(GST_STATE_PLAYING);
        return;
    }
    // After its end or a stop: from the start again, as the same sound.
    ++m_generation;
    m_ended = false;
    m_error.clear();
    setPipelineState(GST_STATE_READY);
    setStatus(QtMediaPlayer::Loading);
    setPipelineState(GST_STATE_PLAYING);
}

void VideoPlayer::pause()
{
    if (m_status == QtMediaPlayer::Playing)
        setPipelineState(GST_STATE_PAUSED);
}

void VideoPlayer::stop()
{
    ++m_generation;
    setPipelineState(GST_STATE_READY);
    setStatus(Stopped);
}

void VideoPlayer::setVolume(int volume)
{
    m_volume = qBound(0, volume, 100);
    if (m_pipeline)
        g_object_set(m_pipeline, "volume", m_volume / 100.0, nullptr);
}

void VideoPlayer::setMuted(bool muted)
{
    m_muted = muted;
    if (m_pipeline)
        g_object_set(m_pipeline, "mute", gboolean(muted), nullptr);
}

qint64 VideoPlayer::position() const
{
    gint64 ns = 0;
    if (m_pipeline && gst_element_query_position(m_pipeline, GST_FORMAT_TIME, &ns) && ns > 0)
        return ns / GST_MSECOND;
    return 0;
}

qint64 VideoPlayer::duration() const
{
    gint64 ns = 0;
    if (m_pipeline && gst_element_query_duration(m_pipeline, GST_FORMAT_TIME, &ns) && ns > 0)
        return ns / GST_MSECOND;
    return 0;
}

void VideoPlayer::setPosition(qint64 ms)
{
    if (m_pipeline)
        gst_element_seek_simple(m_pipeline, GST_FORMAT_TIME, GstSeekFlags(GST_SEEK_FLAG_FLUSH | GST_SEEK_FLAG_KEY_UNIT),
            qMax<qint64>(0, ms) * GST_MSECOND);
}

void VideoPlayer::setFrameSize(QSize size)
{
    if (size == m_frameSize)
        return;
    m_frameSize = size;
    chooseScale();
}

void VideoPlayer::chooseScale()
{
    const bool large = !m_frameSize.isEmpty() && m_nativeSize.width() >= 2 * m_frameSize.width()
        && m_nativeSize.height() >= 2 * m_frameSize.height();
    const QSize scaled = large ? m_frameSize : QSize();
    if (scaled == m_scaledSize)
        return;
    m_scaledSize = scaled;
    applyCaps();
}

void VideoPlayer::applyCaps()
{
    if (!m_capsFilter)
        return;
    GstCaps* caps = m_scaledSize.isEmpty()
        ? gst_caps_new_simple(
            "video/x-raw", "format", G_TYPE_STRING, "BGRx", "pixel-aspect-ratio", GST_TYPE_FRACTION, 1, 1, nullptr)
        : gst_caps_new_simple("video/x-raw", "format", G_TYPE_STRING, "BGRx", "width", G_TYPE_INT, m_scaledSize.width(),
            "height", G_TYPE_INT, m_scaledSize.height(), "pixel-aspect-ratio", GST_TYPE_FRACTION, 1, 1, nullptr);
    // A new size is negotiated again while playing: the capsfilter asks upstream for it.
    g_object_set(m_capsFilter, "caps", caps, nullptr);
    gst_caps_unref(caps);
}

} // namespace vd
