// Moc's code for the base names the class as moc saw it.
#include "qtflow/flow_style_name.h"

using flow::detail::FlowWidget;

#include "moc_flow_style_name.cpp"
