// The optimum tilt angle the service sends as yearly OPTA, in degrees.

function member(value: unknown, key: string): unknown {
  return typeof value === "object" && value !== null && Object.prototype.hasOwnProperty.call(value, key)
    ? (value as Record<string, unknown>)[key]
    : undefined;
}

/**
 * Whole degrees of `annual.data.OPTA`, or null when the answer has no such
 * number or it is no tilt a panel can have (outside 0 to 90).
 */
export function readOptimumTilt(answer: unknown): number | null {
  const opta = member(member(member(answer, "annual"), "data"), "OPTA");
  if (typeof opta !== "number" || !(opta >= 0 && opta <= 90)) return null;
  return Math.round(opta) + 0; // + 0 turns -0 into 0
}

export function formatOptimumTilt(degrees: number): string {
  return `Optimum tilt: ${degrees}°`;
}
