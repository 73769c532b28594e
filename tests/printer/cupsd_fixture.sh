#!/usr/bin/env bash
# A private CUPS scheduler with the PDF printer for the printing tests.
#   cupsd_fixture.sh start DIR   starts cupsd on DIR/socket and adds "PDF" as the default
#   cupsd_fixture.sh stop DIR    stops that cupsd by its pid
# When it cannot run (not root, no cupsd, no cups-pdf) it writes the reason to DIR/skip and
# succeeds, so the tests can say why they skip.
set -u
cmd=$1
dir=$2
stop() {
  if [ -f "$dir/pid" ]; then
    pid=$(cat "$dir/pid")
    # An old pid may since have gone to another process: only a cupsd is stopped.
    if [ -n "$pid" ] && tr '\0' ' ' < "/proc/$pid/cmdline" 2>/dev/null | grep -q cupsd; then
      kill "$pid" 2>/dev/null
      for _ in $(seq 50); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
      kill -0 "$pid" 2>/dev/null && kill -9 "$pid" 2>/dev/null
    fi
    rm -f "$dir/pid"
  fi
}
if [ "$cmd" = stop ]; then
  stop
  exit 0
fi

# A scheduler left by an earlier run that was not stopped goes first.
stop
rm -rf "$dir"
mkdir -p "$dir"
skip() { echo "$1" > "$dir/skip"; echo "cupsd fixture: $1"; exit 0; }
[ "$(id -u)" -eq 0 ] || skip "not root: the private cupsd needs root to run the cups-pdf backend"
# The scheduler and the client tools, wherever the system keeps them; cups-config names the
# folders of the filters, backends and data.
PATH=$PATH:/usr/sbin:/usr/local/sbin
cupsd=$(command -v cupsd) || skip "no cupsd (package cups)"
for tool in lpadmin lpstat lpinfo cups-config; do
  command -v "$tool" >/dev/null || skip "no $tool (packages cups-client, libcups2-dev)"
done
serverbin=$(cups-config --serverbin)
datadir=$(cups-config --datadir)
[ -x "$serverbin/backend/cups-pdf" ] || skip "no cups-pdf backend in $serverbin (package printer-driver-cups-pdf)"

mkdir -p "$dir/spool/tmp" "$dir/cache" "$dir/state" "$dir/log" "$dir/ppd"
# lp runs the filters and must reach the temporary folder.
chmod 1777 "$dir/spool/tmp"
chmod 755 "$dir" "$dir/spool"
cat > "$dir/cupsd.conf" <<CONF
Listen $dir/socket
LogLevel warn
Browsing Off
WebInterface No
DefaultAuthType None
<Location />
  Order allow,deny
  Allow all
</Location>
<Policy default>
  <Limit All>
    Order deny,allow
  </Limit>
</Policy>
CONF
cat > "$dir/cups-files.conf" <<CONF
ServerRoot $dir
RequestRoot $dir/spool
TempDir $dir/spool/tmp
CacheDir $dir/cache
StateDir $dir/state
ErrorLog $dir/log/error_log
AccessLog $dir/log/access_log
PageLog $dir/log/page_log
ServerBin $serverbin
DataDir $datadir
FileDevice No
SystemGroup root
CONF
# cups-pdf names its PDFs in ~/PDF after the title and the job id: runs of other checkouts
# at the same time would overwrite each other's from job 1 on, so the ids start at random.
printf 'NextJobId %d\n' $(( (RANDOM << 8 | RANDOM & 255) + 1000 )) > "$dir/cache/job.cache"
# Its output must not hold the test runner's pipe open.
"$cupsd" -f -c "$dir/cupsd.conf" -s "$dir/cups-files.conf" </dev/null >/dev/null 2>&1 &
echo $! > "$dir/pid"
export CUPS_SERVER="$dir/socket"
for _ in $(seq 100); do lpstat -r >/dev/null 2>&1 && break; sleep 0.1; done
lpstat -r >/dev/null 2>&1 || { cat "$dir/log/error_log" 2>/dev/null; skip "the private cupsd did not start"; }
# The PDF printer's model as the scheduler's driver list names it.
model=$(lpinfo -m 2>/dev/null | awk '$1 ~ /CUPS-PDF_opt\.ppd$/ { print $1; exit }')
[ -n "$model" ] || skip "the scheduler lists no CUPS-PDF_opt.ppd (package printer-driver-cups-pdf)"
lpadmin -p PDF -v cups-pdf:/ -E -m "$model" 2>/dev/null || skip "lpadmin could not add the PDF printer"
lpadmin -d PDF
# The tests add queues from this copy, which stays when they remove PDF.
cp "$dir/ppd/PDF.ppd" "$dir/PDF.ppd" || skip "the scheduler kept no PPD for the PDF printer"
# A second queue on the same backend whose PPD offers two-sided printing and a grey colour
# model, for the choices the PDF printer lacks.
sed '/^\*CloseGroup: General/i\
*OpenUI *Duplex/2-Sided Printing: PickOne\
*OrderDependency: 20 AnySetup *Duplex\
*DefaultDuplex: None\
*Duplex None/Off: "<</Duplex false>>setpagedevice"\
*Duplex DuplexNoTumble/Long Edge: "<</Duplex true/Tumble false>>setpagedevice"\
*Duplex DuplexTumble/Short Edge: "<</Duplex true/Tumble true>>setpagedevice"\
*CloseUI: *Duplex\
*OpenUI *ColorModel/Color Mode: PickOne\
*OrderDependency: 10 AnySetup *ColorModel\
*DefaultColorModel: RGB\
*ColorModel Gray/Grayscale: "<</ProcessColorModel /DeviceGray>>setpagedevice"\
*ColorModel RGB/Color: "<</ProcessColorModel /DeviceRGB>>setpagedevice"\
*CloseUI: *ColorModel' "$dir/PDF.ppd" > "$dir/TwoSided.ppd"
lpadmin -p TwoSided -v cups-pdf:/ -E -P "$dir/TwoSided.ppd" 2>/dev/null ||
  skip "lpadmin could not add the two-sided printer"
echo "cupsd fixture: PDF printer on $dir/socket"
