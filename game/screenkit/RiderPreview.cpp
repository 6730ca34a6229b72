/*
 * Defines the shared rider factory, which stays empty until it is assigned.
 */
#include "screenkit/RiderPreview.h"

std::function<RiderPreview*()> riderPreviewFactory;
