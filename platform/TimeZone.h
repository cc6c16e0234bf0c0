// The system's time-zone bias, as the programs use it: UTC minus local standard time, in
// seconds (Japan: -32400). Daylight saving is not applied; the data's own offset is standard.
#pragma once

namespace timezone_bias {

int StandardBiasSeconds();

}  // namespace timezone_bias
