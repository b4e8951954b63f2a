#include "web/FetchTypes.h"

#include <cstdio>

#include "text/Conversions.h"

namespace web {
namespace {

std::string Seconds(long long milliseconds) {
  char text[32];
  if (milliseconds % 1000 == 0) {
    std::snprintf(text, sizeof text, "%lld s", milliseconds / 1000);
  } else {
    std::snprintf(text, sizeof text, "%g s", static_cast<double>(milliseconds) / 1000);
  }
  return text;
}

const char* FailureWords(TransferFailure failure) {
  switch (failure) {
    case TransferFailure::kNone:
      return "";
    case TransferFailure::kBadAddress:
      return "not an address that can be requested";
    case TransferFailure::kNameNotResolved:
      return "name not resolved";
    case TransferFailure::kConnectionRefused:
      return "connection refused";
    case TransferFailure::kTls:
      return "TLS failure";
    case TransferFailure::kTooManyRedirects:
      return "redirect loop";
    case TransferFailure::kBodyOverLimit:
      return "answer over the size limit, cut there";
    case TransferFailure::kCutShort:
      return "connection closed before the answer ended";
    case TransferFailure::kOther:
      return "transfer failed";
  }
  return "transfer failed";
}

}  // namespace

text::Text FinalHeadBlock(const Result& result) {
  return result.heads.empty() ? text::Text() : result.heads.back().block;
}

Result FailedResult(TransferFailure failure, std::string detail) {
  Result result;
  result.failure = failure;
  result.failureDetail = std::move(detail);
  return result;
}

Result TimedOutResult() {
  Result result;
  result.outcome = Outcome::kTimedOut;
  return result;
}

long long TimeLimitMs(const Request& request) {
  if (!request.timeoutSeconds) return kDefaultTimeLimitMs;
  return text::ToInteger(*request.timeoutSeconds * 1000);
}

std::string FetchProblem(const Result& result, const Request& request) {
  if (result.outcome == Outcome::kTimedOut) {
    return "timed out after " + Seconds(TimeLimitMs(request));
  }
  if (result.failure == TransferFailure::kOther && !result.failureDetail.empty()) {
    return result.failureDetail;
  }
  if (result.failure != TransferFailure::kNone) return FailureWords(result.failure);
  if (result.outcome == Outcome::kFailed) return FailureWords(TransferFailure::kOther);
  if (result.httpStatus < 200 || result.httpStatus > 299) {
    return "HTTP " + std::to_string(result.httpStatus);
  }
  return {};
}

}  // namespace web
