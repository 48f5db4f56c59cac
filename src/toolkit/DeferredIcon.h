// Icons whose pictures are made only when they are first needed.
#pragma once

#include <QIcon>
#include <QList>
#include <QSize>

#include <functional>

namespace toolkit {

// An icon that calls make, once, when it is first drawn or asked for a
// picture or its size, and from then on is what make gave. It is not null
// until make has given a null icon. With sizes, it gives them as its
// available sizes (normal mode, off state) without making the icon, as a
// window system asks before it picks the pictures it wants.
QIcon deferredIcon(std::function<QIcon()> make, QList<QSize> sizes = {});

}  // namespace toolkit
