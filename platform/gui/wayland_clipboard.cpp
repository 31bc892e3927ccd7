// SPDX-License-Identifier: MIT
#include "platform/gui/wayland_clipboard.h"

#ifndef GLYPHVEIL_HAVE_WAYLAND

namespace glyphveil {

// Built without libwayland-client: no Wayland clipboard of our own.
struct WaylandClipboard::Impl {};
WaylandProbe WaylandClipboard::Probe(int) { return {}; }
std::unique_ptr<WaylandClipboard> WaylandClipboard::Connect(QString* error) {
    if (error) *error = QStringLiteral("built without Wayland support");
    return nullptr;
}
WaylandClipboard::WaylandClipboard(std::unique_ptr<Impl> impl) : d_(std::move(impl)) {}
WaylandClipboard::~WaylandClipboard() = default;
bool WaylandClipboard::HasText() { return false; }
QString WaylandClipboard::GetText() { return {}; }
void WaylandClipboard::Clear() {}
bool WaylandClipboard::SetText(const QString&) { return false; }
bool WaylandClipboard::WatchChanges(std::function<void()>) { return false; }
QString WaylandClipboard::Protocol() const { return {}; }

}  // namespace glyphveil

#else

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>
#include <wayland-client.h>

#include <QByteArray>
#include <QDeadlineTimer>
#include <QList>
#include <QSocketNotifier>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <map>
#include <vector>

#include "ext-data-control-v1-client.h"
#include "wlr-data-control-unstable-v1-client.h"

namespace glyphveil {
namespace {

// The two protocols are the same requests and events under two names; one
// table of interfaces lets the same code speak either.
struct DataControlProtocol {
    const char* name;
    const wl_interface* manager;
    const wl_interface* device;
    const wl_interface* source;
    const wl_interface* offer;
    uint32_t version;  // the version bound: no primary selection is needed
};
const DataControlProtocol kExt{
    "ext_data_control_manager_v1",         &ext_data_control_manager_v1_interface,
    &ext_data_control_device_v1_interface, &ext_data_control_source_v1_interface,
    &ext_data_control_offer_v1_interface,  1};
const DataControlProtocol kWlr{
    "zwlr_data_control_manager_v1",         &zwlr_data_control_manager_v1_interface,
    &zwlr_data_control_device_v1_interface, &zwlr_data_control_source_v1_interface,
    &zwlr_data_control_offer_v1_interface,  1};

// Request numbers, the same in both protocols.
enum : uint32_t { kCreateDataSource = 0, kGetDataDevice = 1, kManagerDestroy = 2 };
enum : uint32_t { kSetSelection = 0, kDeviceDestroy = 1 };
enum : uint32_t { kSourceOffer = 0, kSourceDestroy = 1 };
enum : uint32_t { kOfferReceive = 0, kOfferDestroy = 1 };
static_assert(ZWLR_DATA_CONTROL_MANAGER_V1_CREATE_DATA_SOURCE == kCreateDataSource &&
              EXT_DATA_CONTROL_MANAGER_V1_CREATE_DATA_SOURCE == kCreateDataSource);
static_assert(ZWLR_DATA_CONTROL_MANAGER_V1_GET_DATA_DEVICE == kGetDataDevice &&
              EXT_DATA_CONTROL_MANAGER_V1_GET_DATA_DEVICE == kGetDataDevice);
static_assert(ZWLR_DATA_CONTROL_MANAGER_V1_DESTROY == kManagerDestroy &&
              EXT_DATA_CONTROL_MANAGER_V1_DESTROY == kManagerDestroy);
static_assert(ZWLR_DATA_CONTROL_DEVICE_V1_SET_SELECTION == kSetSelection &&
              EXT_DATA_CONTROL_DEVICE_V1_SET_SELECTION == kSetSelection);
static_assert(ZWLR_DATA_CONTROL_DEVICE_V1_DESTROY == kDeviceDestroy &&
              EXT_DATA_CONTROL_DEVICE_V1_DESTROY == kDeviceDestroy);
static_assert(ZWLR_DATA_CONTROL_SOURCE_V1_OFFER == kSourceOffer &&
              EXT_DATA_CONTROL_SOURCE_V1_OFFER == kSourceOffer);
static_assert(ZWLR_DATA_CONTROL_SOURCE_V1_DESTROY == kSourceDestroy &&
              EXT_DATA_CONTROL_SOURCE_V1_DESTROY == kSourceDestroy);
static_assert(ZWLR_DATA_CONTROL_OFFER_V1_RECEIVE == kOfferReceive &&
              EXT_DATA_CONTROL_OFFER_V1_RECEIVE == kOfferReceive);
static_assert(ZWLR_DATA_CONTROL_OFFER_V1_DESTROY == kOfferDestroy &&
              EXT_DATA_CONTROL_OFFER_V1_DESTROY == kOfferDestroy);

// Event handlers as libwayland calls them (every object is a pointer).
struct DeviceListener {
    void (*dataOffer)(void*, wl_proxy*, wl_proxy*);
    void (*selection)(void*, wl_proxy*, wl_proxy*);
    void (*finished)(void*, wl_proxy*);
    void (*primarySelection)(void*, wl_proxy*, wl_proxy*);
};
struct SourceListener {
    void (*send)(void*, wl_proxy*, const char*, int32_t);
    void (*cancelled)(void*, wl_proxy*);
};
struct OfferListener {
    void (*offer)(void*, wl_proxy*, const char*);
};
static_assert(sizeof(DeviceListener) == sizeof(zwlr_data_control_device_v1_listener) &&
              sizeof(DeviceListener) == sizeof(ext_data_control_device_v1_listener));
static_assert(sizeof(SourceListener) == sizeof(zwlr_data_control_source_v1_listener) &&
              sizeof(SourceListener) == sizeof(ext_data_control_source_v1_listener));
static_assert(sizeof(OfferListener) == sizeof(zwlr_data_control_offer_v1_listener) &&
              sizeof(OfferListener) == sizeof(ext_data_control_offer_v1_listener));

template <typename Listener>
void Listen(wl_proxy* proxy, const Listener* listener, void* data) {
    wl_proxy_add_listener(proxy, reinterpret_cast<void (**)(void)>(const_cast<Listener*>(listener)),
                          data);
}

void Destroy(wl_proxy* proxy, uint32_t opcode) {
    if (proxy)
        wl_proxy_marshal_flags(proxy, opcode, nullptr, wl_proxy_get_version(proxy),
                               WL_MARSHAL_FLAG_DESTROY);
}

// The text types a copying program may offer, best first.
const char* const kTextTypes[] = {"text/plain;charset=utf-8", "UTF8_STRING", "text/plain", "STRING",
                                  "TEXT"};
// Offered beside our own texts, so that we know them again without asking
// ourselves for them.
const char kOwnType[] = "application/x-glyphveil-agent";
// More bytes than this can't be a text the agent looks at (over 10 M
// characters of at most 4 bytes each); reading stops there.
constexpr qsizetype kMaxReadBytes = 64 * 1024 * 1024;
// A program that doesn't hand its text over within this time is skipped
// until its next change.
constexpr int kReadStallMs = 1000;

// Globals seen in the registry.
struct Globals {
    uint32_t seat = 0;
    uint32_t ext = 0;
    uint32_t wlr = 0;
};

void OnGlobal(void* data, wl_registry*, uint32_t name, const char* interface, uint32_t) {
    auto* globals = static_cast<Globals*>(data);
    if (std::strcmp(interface, wl_seat_interface.name) == 0 && !globals->seat) globals->seat = name;
    if (std::strcmp(interface, kExt.name) == 0) globals->ext = name;
    if (std::strcmp(interface, kWlr.name) == 0) globals->wlr = name;
}
void OnGlobalRemove(void*, wl_registry*, uint32_t) {}
const wl_registry_listener kRegistryListener{&OnGlobal, &OnGlobalRemove};

void OnSyncDone(void* data, wl_callback* callback, uint32_t) {
    // No flag when the wait for it was given up.
    if (data) *static_cast<bool*>(data) = true;
    wl_callback_destroy(callback);
}
const wl_callback_listener kSyncListener{&OnSyncDone};

// wl_display_roundtrip with a time limit: a socket that accepts but never
// answers must not hang the program.
bool RoundTrip(wl_display* display, int timeoutMs) {
    bool done = false;
    wl_callback* callback = wl_display_sync(display);
    wl_callback_add_listener(callback, &kSyncListener, &done);
    QDeadlineTimer deadline(timeoutMs);
    while (!done) {
        if (wl_display_dispatch_pending(display) < 0) return false;
        if (done) break;
        if (wl_display_flush(display) < 0 && errno != EAGAIN) return false;
        if (wl_display_prepare_read(display) != 0) continue;
        pollfd fd{wl_display_get_fd(display), POLLIN, 0};
        const int ready = ::poll(&fd, 1, static_cast<int>(deadline.remainingTime()));
        if (ready <= 0) {
            wl_display_cancel_read(display);
            if (ready < 0 && errno == EINTR) continue;
            if (!done) wl_proxy_set_user_data(reinterpret_cast<wl_proxy*>(callback), nullptr);
            return false;
        }
        if (wl_display_read_events(display) < 0) return false;
    }
    return true;
}

}  // namespace

struct WaylandClipboard::Impl {
    struct Transfer {
        int fd;
        QByteArray data;
        qsizetype written = 0;
        std::unique_ptr<QSocketNotifier> notifier;
    };

    wl_display* display = nullptr;
    wl_registry* registry = nullptr;
    wl_proxy* seat = nullptr;
    const DataControlProtocol* protocol = nullptr;
    wl_proxy* manager = nullptr;
    wl_proxy* device = nullptr;
    bool finished = false;

    // Offers announced but not yet named the selection, with their types.
    std::map<wl_proxy*, QList<QByteArray> > offers;
    wl_proxy* selection = nullptr;
    QList<QByteArray> selectionTypes;
    bool textRead = false;  // text holds the selection's text
    QString text;

    wl_proxy* source = nullptr;  // ours, while it is the selection
    QByteArray sourceBytes;
    std::vector<std::unique_ptr<Transfer> > transfers;

    std::unique_ptr<QSocketNotifier> notifier;
    std::function<void()> onChange;

    ~Impl();
    void Flush() { wl_display_flush(display); }
    void ReadEvents();
    void Dispatch();
    void SetSelection(wl_proxy* newSource);
    QByteArray BestTextType() const;
    void Read();
    void Serve(int fd);
    void Pump(Transfer* transfer);

    static const DeviceListener kDeviceListener;
    static const SourceListener kSourceListener;
    static const OfferListener kOfferListener;
};

const OfferListener WaylandClipboard::Impl::kOfferListener{
    [](void* data, wl_proxy* offer, const char* type) {
        auto* d = static_cast<Impl*>(data);
        auto found = d->offers.find(offer);
        if (found != d->offers.end()) found->second.append(QByteArray(type));
    }};

const DeviceListener WaylandClipboard::Impl::kDeviceListener{
    // data_offer: a new offer, whose types follow.
    [](void* data, wl_proxy*, wl_proxy* offer) {
        auto* d = static_cast<Impl*>(data);
        d->offers[offer];
        Listen(offer, &kOfferListener, d);
    },
    // selection: the clipboard changed (null: it is empty).
    [](void* data, wl_proxy*, wl_proxy* offer) {
        auto* d = static_cast<Impl*>(data);
        Destroy(d->selection, kOfferDestroy);
        d->selection = offer;
        d->selectionTypes.clear();
        if (offer) {
            d->selectionTypes = d->offers[offer];
            d->offers.erase(offer);
        }
        d->textRead = false;
        d->text.clear();
        if (d->source && d->selectionTypes.contains(QByteArray(kOwnType))) {
            d->text = QString::fromUtf8(d->sourceBytes);
            d->textRead = true;
        }
        if (d->onChange) d->onChange();
    },
    // finished: the compositor took the device away.
    [](void* data, wl_proxy* device) {
        auto* d = static_cast<Impl*>(data);
        Destroy(device, kDeviceDestroy);
        d->device = nullptr;
        d->finished = true;
        if (d->onChange) d->onChange();
    },
    // primary_selection: not watched.
    [](void* data, wl_proxy*, wl_proxy* offer) {
        auto* d = static_cast<Impl*>(data);
        if (!offer || offer == d->selection) return;
        d->offers.erase(offer);
        Destroy(offer, kOfferDestroy);
    }};

const SourceListener WaylandClipboard::Impl::kSourceListener{
    // send: a program pastes our text.
    [](void* data, wl_proxy*, const char*, int32_t fd) { static_cast<Impl*>(data)->Serve(fd); },
    // cancelled: another text took the clipboard.
    [](void* data, wl_proxy* source) {
        auto* d = static_cast<Impl*>(data);
        if (d->source == source) d->source = nullptr;
        Destroy(source, kSourceDestroy);
    }};

WaylandClipboard::Impl::~Impl() {
    notifier.reset();
    for (auto& transfer : transfers) ::close(transfer->fd);
    for (auto& [offer, types] : offers) Destroy(offer, kOfferDestroy);
    Destroy(selection, kOfferDestroy);
    Destroy(source, kSourceDestroy);
    Destroy(device, kDeviceDestroy);
    Destroy(manager, kManagerDestroy);
    if (seat) wl_proxy_destroy(seat);
    if (registry) wl_registry_destroy(registry);
    if (display) {
        wl_display_flush(display);
        wl_display_disconnect(display);
    }
}

void WaylandClipboard::Impl::ReadEvents() {
    // The socket is readable, so reading doesn't block.
    if (wl_display_prepare_read(display) == 0) wl_display_read_events(display);
    Dispatch();
}

void WaylandClipboard::Impl::Dispatch() {
    wl_display_dispatch_pending(display);
    Flush();
    if (wl_display_get_error(display) != 0 && !finished) {
        // The compositor went away (the session ended): nothing more to watch.
        finished = true;
        if (notifier) notifier->setEnabled(false);
        if (onChange) onChange();
    }
}

void WaylandClipboard::Impl::SetSelection(wl_proxy* newSource) {
    if (!device) return;
    wl_proxy_marshal_flags(device, kSetSelection, nullptr, wl_proxy_get_version(device), 0,
                           newSource);
    Flush();
}

QByteArray WaylandClipboard::Impl::BestTextType() const {
    for (const char* type : kTextTypes)
        if (selectionTypes.contains(QByteArray(type))) return QByteArray(type);
    return {};
}

void WaylandClipboard::Impl::Read() {
    const QByteArray type = BestTextType();
    if (type.isEmpty()) return;
    int pipeFds[2];
    if (::pipe2(pipeFds, O_CLOEXEC | O_NONBLOCK) != 0) return;
    wl_proxy_marshal_flags(selection, kOfferReceive, nullptr, wl_proxy_get_version(selection), 0,
                           type.constData(), pipeFds[1]);
    Flush();
    ::close(pipeFds[1]);
    QByteArray bytes;
    char buffer[65536];
    bool complete = false;
    while (bytes.size() <= kMaxReadBytes) {
        pollfd fd{pipeFds[0], POLLIN, 0};
        const int ready = ::poll(&fd, 1, kReadStallMs);
        if (ready < 0 && errno == EINTR) continue;
        if (ready <= 0) break;  // the owner stalls
        const ssize_t n = ::read(pipeFds[0], buffer, sizeof buffer);
        if (n < 0 && (errno == EINTR || errno == EAGAIN)) continue;
        if (n <= 0) {
            complete = n == 0;
            break;
        }
        bytes.append(buffer, n);
    }
    ::close(pipeFds[0]);
    // Cut short at the limit: longer than any text the agent looks at, which
    // is all it needs to know.
    if (!complete && bytes.size() <= kMaxReadBytes) return;
    text = QString::fromUtf8(bytes);
    textRead = true;
}

void WaylandClipboard::Impl::Serve(int fd) {
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) | O_NONBLOCK);
    auto transfer = std::make_unique<Transfer>();
    transfer->fd = fd;
    transfer->data = sourceBytes;
    Transfer* raw = transfer.get();
    transfers.push_back(std::move(transfer));
    Pump(raw);
}

void WaylandClipboard::Impl::Pump(Transfer* transfer) {
    // Writes what the pipe takes now; a slow reader is served as it reads,
    // never holding up the interface thread.
    while (transfer->written < transfer->data.size()) {
        const ssize_t n = ::write(transfer->fd, transfer->data.constData() + transfer->written,
                                  static_cast<size_t>(transfer->data.size() - transfer->written));
        if (n > 0) {
            transfer->written += n;
            continue;
        }
        if (n < 0 && errno == EINTR) continue;
        if (n < 0 && errno == EAGAIN) {
            if (!transfer->notifier) {
                transfer->notifier =
                    std::make_unique<QSocketNotifier>(transfer->fd, QSocketNotifier::Write);
                QObject::connect(transfer->notifier.get(), &QSocketNotifier::activated,
                                 [this, transfer] { Pump(transfer); });
            }
            return;
        }
        break;  // the reader went away
    }
    ::close(transfer->fd);
    for (auto it = transfers.begin(); it != transfers.end(); ++it) {
        if (it->get() != transfer) continue;
        // Not inside its own notifier's signal: delete it later.
        if (transfer->notifier) {
            transfer->notifier->setEnabled(false);
            transfer->notifier.release()->deleteLater();
        }
        transfers.erase(it);
        break;
    }
}

WaylandProbe WaylandClipboard::Probe(int timeoutMs) {
    WaylandProbe probe;
    wl_display* display = wl_display_connect(nullptr);
    if (!display) return probe;
    Globals globals;
    wl_registry* registry = wl_display_get_registry(display);
    wl_registry_add_listener(registry, &kRegistryListener, &globals);
    probe.connects = RoundTrip(display, timeoutMs);
    probe.dataControl = probe.connects && globals.seat && (globals.ext || globals.wlr);
    wl_registry_destroy(registry);
    wl_display_disconnect(display);
    return probe;
}

std::unique_ptr<WaylandClipboard> WaylandClipboard::Connect(QString* error) {
    auto fail = [error](const char* why) {
        if (error) *error = QString::fromUtf8(why);
        return nullptr;
    };
    auto d = std::make_unique<Impl>();
    d->display = wl_display_connect(nullptr);
    if (!d->display) return fail("cannot connect to the Wayland display");
    Globals globals;
    d->registry = wl_display_get_registry(d->display);
    wl_registry_add_listener(d->registry, &kRegistryListener, &globals);
    if (!RoundTrip(d->display, 5000)) return fail("the Wayland display does not answer");
    if (!globals.seat) return fail("the Wayland display has no seat");
    if (!globals.ext && !globals.wlr) return fail("the compositor offers no data-control protocol");
    d->protocol = globals.ext ? &kExt : &kWlr;
    d->seat =
        static_cast<wl_proxy*>(wl_registry_bind(d->registry, globals.seat, &wl_seat_interface, 1));
    d->manager = static_cast<wl_proxy*>(
        wl_registry_bind(d->registry, globals.ext ? globals.ext : globals.wlr, d->protocol->manager,
                         d->protocol->version));
    d->device = wl_proxy_marshal_flags(d->manager, kGetDataDevice, d->protocol->device,
                                       wl_proxy_get_version(d->manager), 0, nullptr, d->seat);
    Listen(d->device, &Impl::kDeviceListener, d.get());
    // The selection as it stands arrives at once.
    if (!RoundTrip(d->display, 5000)) return fail("the Wayland display does not answer");
    // Writing to a pipe whose reader has gone must fail, not end the program.
    std::signal(SIGPIPE, SIG_IGN);
    Impl* impl = d.get();
    d->notifier =
        std::make_unique<QSocketNotifier>(wl_display_get_fd(d->display), QSocketNotifier::Read);
    QObject::connect(d->notifier.get(), &QSocketNotifier::activated,
                     [impl] { impl->ReadEvents(); });
    return std::unique_ptr<WaylandClipboard>(new WaylandClipboard(std::move(d)));
}

WaylandClipboard::WaylandClipboard(std::unique_ptr<Impl> impl) : d_(std::move(impl)) {}
WaylandClipboard::~WaylandClipboard() = default;

QString WaylandClipboard::Protocol() const { return QString::fromLatin1(d_->protocol->name); }

bool WaylandClipboard::HasText() {
    // Events that came in meanwhile (a tick may come before the notifier).
    d_->Dispatch();
    if (d_->finished || !d_->selection) return false;
    // Read once per change; an owner that doesn't hand its text over counts
    // as no text, so the next tick tries again.
    if (!d_->textRead) d_->Read();
    return d_->textRead;
}

QString WaylandClipboard::GetText() { return HasText() ? d_->text : QString(); }

void WaylandClipboard::Clear() { d_->SetSelection(nullptr); }

bool WaylandClipboard::SetText(const QString& text) {
    if (d_->finished || !d_->device) return false;
    wl_proxy* source = wl_proxy_marshal_flags(d_->manager, kCreateDataSource, d_->protocol->source,
                                              wl_proxy_get_version(d_->manager), 0, nullptr);
    if (!source) return false;
    Listen(source, &Impl::kSourceListener, d_.get());
    for (const char* type : kTextTypes)
        wl_proxy_marshal_flags(source, kSourceOffer, nullptr, wl_proxy_get_version(source), 0,
                               type);
    wl_proxy_marshal_flags(source, kSourceOffer, nullptr, wl_proxy_get_version(source), 0,
                           kOwnType);
    // The previous source of ours is cancelled by the compositor and goes then.
    d_->source = source;
    d_->sourceBytes = text.toUtf8();
    d_->SetSelection(source);
    return wl_display_get_error(d_->display) == 0;
}

bool WaylandClipboard::WatchChanges(std::function<void()> onChange) {
    d_->onChange = std::move(onChange);
    return true;
}

}  // namespace glyphveil

#endif
