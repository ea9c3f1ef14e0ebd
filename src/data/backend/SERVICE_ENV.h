#pragma once
// Which data-service endpoint to open; any value other than LOCAL and FORMAL counts as DEV.
namespace brelm {

enum class SERVICE_ENV { LOCAL = 0, DEV = 1, FORMAL = 2 };

inline const char* ServiceEnvName(SERVICE_ENV env) {
  switch (env) {
    case SERVICE_ENV::LOCAL:
      return "LOCAL";
    case SERVICE_ENV::FORMAL:
      return "FORMAL";
    default:
      return "DEV";
  }
}

}  // namespace brelm
