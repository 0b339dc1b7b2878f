#!/usr/bin/env bash
# The export's forecast.nc opened with xarray: its coordinates, times and units as a user of
# xarray sees them. Skipped (exit 77) where python3 with xarray (python3-xarray) is missing.
set -euo pipefail
kovra=$1
folder=$2
python=""
for candidate in python3 /usr/bin/python3; do
  if command -v "$candidate" >/dev/null 2>&1 && "$candidate" -c "import xarray" 2>/dev/null; then
    python=$candidate
    break
  fi
done
if [ -z "$python" ]; then
  echo "python3 with xarray is not installed: xarray check skipped"
  exit 77
fi
rm -rf "$folder"
mkdir -p "$folder"
cd "$folder"
"$kovra" --init work >/dev/null
cd work
"$kovra" --batch --export fields --year 1995 2>/dev/null
"$python" - fields/forecast.nc <<'PYTHON'
import sys
import numpy
import xarray

data = xarray.open_dataset(sys.argv[1])
assert data.attrs["Conventions"] == "CF-1.8", data.attrs
for name in ("time", "x", "y", "latitude", "longitude", "forecast_reference_time",
             "forecast_period"):
    assert name in data.coords, (name, list(data.coords))
times = [str(t)[:16] for t in data["time"].values]
assert times == ["1995-10-24T00:00", "1995-10-24T12:00", "1995-10-25T00:00",
                 "1995-10-25T12:00"], times
assert str(data["forecast_reference_time"].values)[:16] == "1995-10-24T00:00"
hours = data["forecast_period"].values / numpy.timedelta64(1, "h")
assert list(hours) == [0, 12, 24, 36], hours
height = data["height"]
assert height.dims == ("time", "y", "x") and height.shape == (4, 20, 25), height.dims
assert height.attrs["units"] == "m" and height.attrs["standard_name"] == "geopotential_height"
assert 4600 < float(height.min()) and float(height.max()) < 6200, (height.min(), height.max())
assert data["absolute_vorticity"].attrs["units"] == "s-1"
assert float(abs(data["absolute_vorticity"]).max()) < 1e-3
assert data["height_change"].attrs["units"] == "m"
assert data["latitude"].attrs["units"] == "degrees_north"
assert data["longitude"].attrs["units"] == "degrees_east"
assert data["x"].attrs["units"] == "m" and data["y"].attrs["units"] == "m"
mapping = data[height.attrs["grid_mapping"]]
assert mapping.attrs["grid_mapping_name"] == "polar_stereographic"
assert mapping.attrs["standard_parallel"] == 60.0
print("forecast.nc opens in xarray with its coordinates and units")
PYTHON
