#include "toolkit/DeferredIcon.h"

#include <QIconEngine>
#include <QPainter>
#include <QPixmap>

#include <memory>
#include <utility>

namespace toolkit {
namespace {

// Copies share what they made, so an icon copied before its first use is
// still made once.
struct Deferred {
    std::function<QIcon()> make;  // empty once it has made the icon
    QIcon made;

    bool isMade() const noexcept { return !make; }
    const QIcon& icon() {
        if (make) {
            made = make();
            make = nullptr;
        }
        return made;
    }
};

class DeferredIconEngine final : public QIconEngine {
public:
    DeferredIconEngine(std::shared_ptr<Deferred> deferred, QList<QSize> sizes)
        : deferred_(std::move(deferred)), sizes_(std::move(sizes)) {}

    QIconEngine* clone() const override { return new DeferredIconEngine(deferred_, sizes_); }

    QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) override {
        if (sizes_.isEmpty() || deferred_->isMade()) return icon().availableSizes(mode, state);
        // Like an icon made of pictures: the pictures are the normal, off ones.
        if (mode != QIcon::Normal || state != QIcon::Off) return {};
        return sizes_;
    }

    QSize actualSize(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
        return icon().actualSize(size, mode, state);
    }

    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
        return icon().pixmap(size, mode, state);
    }

    QPixmap scaledPixmap(const QSize& size, QIcon::Mode mode, QIcon::State state,
                         qreal scale) override {
        return icon().pixmap(size, scale, mode, state);
    }

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode,
               QIcon::State state) override {
        icon().paint(painter, rect, Qt::AlignCenter, mode, state);
    }

    // Asking whether the icon is null does not make it: an icon is deferred
    // because it has pictures to make.
    bool isNull() override { return deferred_->isMade() && deferred_->made.isNull(); }

private:
    const QIcon& icon() { return deferred_->icon(); }

    std::shared_ptr<Deferred> deferred_;
    QList<QSize> sizes_;
};

}  // namespace

QIcon deferredIcon(std::function<QIcon()> make, QList<QSize> sizes) {
    auto deferred = std::make_shared<Deferred>();
    deferred->make = std::move(make);
    return QIcon{new DeferredIconEngine(std::move(deferred), std::move(sizes))};
}

}  // namespace toolkit
