// Arrow-key navigation among a flow's items by their places. The keys along the rows (Left and
// Right in row styles, Up and Down in column styles) go to the previous or next item in flow
// order, as the items advance on screen, on into the neighbouring row; the keys across them go
// to the item of the neighbouring row nearest the present one's middle; Home and End to the
// first and last. Items that cannot take focus are passed over. Not installed.
#pragma once

#include <cstddef>
#include <vector>

#include "qtflow/flow_places.h"

namespace flow::detail {

// The position in places.items() that key (a Qt::Key) moves to from position from, among the
// positions marked in focusable; from when there is none that way or the key is not one of
// the six.
size_t NavigateFlow(const FlowPlaces& places, const std::vector<bool>& focusable, size_t from,
                    int key);

}  // namespace flow::detail
