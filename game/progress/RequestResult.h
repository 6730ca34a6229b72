// Outcome of a cloud-save request, as handed to its callback.
#pragma once

enum RequestResult : int { REQUEST_SUCCESS = 0, REQUEST_FAILURE = 1 };
