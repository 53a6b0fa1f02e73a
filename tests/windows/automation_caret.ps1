<#
The label beside a caret that only UI Automation knows, on Windows itself:
the release's OruQuelt.exe with "At the Text Cursor" on, beside the
automation target (tests/e2e/automation_target), whose painted caret its
UI Automation provider tells and nothing else; then beside Notepad's system
caret as before.

    tests/windows/automation_caret.ps1 -Program unpacked/OruQuelt-<version>/OruQuelt.exe
        -Target for-windows/tests/e2e/automation_target.exe -Shots shots [-Log automation.txt]

Cases, each kept as a screenshot in -Shots:
  beside      the label's left edge 0 to 8 px right of the caret's right edge,
              its bottom within 2 px of the caret's bottom
  moved       the same after the target moved its caret with no input
  hidden      the label gone once the target hides its caret
  notepad     the same check beside Notepad's system caret
The CI workflow's Windows jobs run it on a hosted runner's desktop session.
#>
param(
    [Parameter(Mandatory = $true)][string] $Program,
    [Parameter(Mandatory = $true)][string] $Target,
    [Parameter(Mandatory = $true)][string] $Shots,
    [string] $ResourceHeader = (Join-Path $PSScriptRoot '..\..\src\res\resource.h'),
    [int] $Seconds = 10,
    [string] $Log = ''
)
$ErrorActionPreference = 'Stop'
. (Join-Path $PSScriptRoot 'desktop.ps1')
StartLog $Log
New-Item -ItemType Directory -Force -Path $Shots | Out-Null
$Shots = (Resolve-Path -LiteralPath $Shots).Path

$WM_MOVE_CARET = 0x8001
$WM_SHOW_CARET = 0x8005
$NEAREST, $FARTHEST, $BOTTOMS = 0, 8, 2

# The script sees the screen as the program does.
[void][OruDesktop.User32]::SetProcessDPIAware()

function Beside($label, $caret) {
    if ($null -eq $label) { return $false }
    $left = $label[0] - $caret[2]
    $bottom = [Math]::Abs($label[3] - $caret[3])
    return $left -ge $NEAREST -and $left -le $FARTHEST -and $bottom -le $BOTTOMS
}

function AssertBeside([uint32] $processId, $caret, [string] $case) {
    $found = WaitFor { $p = Label $processId; if (Beside $p $caret) { ,$p } } ($Seconds * 1000)
    $seen = Label $processId
    Shot $case
    if ($null -eq $found) {
        $where = if ($seen) { $seen -join ',' } else { 'nowhere' }
        $message = "$($case): the label at $where, expected its left edge $NEAREST to $FARTHEST px right of " +
                   "the caret $($caret -join ',') and its bottom within $BOTTOMS px of its bottom"
        throw $message
    }
    Say "$($case): the label at $($found -join ',') beside the caret $($caret -join ',')"
}

# The target's caret on the screen: its client rectangle (20, 30, 2 x 18) moved by dx.
function TargetCaret([IntPtr] $window, [int] $dx) {
    $rect = New-Object OruDesktop.User32+RECT
    $rect.Left = 20 + $dx; $rect.Top = 30; $rect.Right = 22 + $dx; $rect.Bottom = 48
    [void][OruDesktop.User32]::MapWindowPoints($window, [IntPtr]::Zero, [ref]$rect, 2)
    return @($rect.Left, $rect.Top, $rect.Right, $rect.Bottom)
}

$folder = Join-Path ([System.IO.Path]::GetTempPath()) ('OruQuelt-uia-' + [System.Guid]::NewGuid().ToString('N'))
New-Item -ItemType Directory -Path $folder | Out-Null
$processes = @()
try {
    $IDM_EXIT = Defined $ResourceHeader 'IDM_EXIT'

    $exe = CopyWithLabel $Program $folder

    # A console program: in the script's console, its lines in the job's log, no window of its own.
    $target = Start-Process -FilePath (Resolve-Path -LiteralPath $Target).Path -ArgumentList '20', '30', '2', '18' `
        -NoNewWindow -PassThru
    # Holding the handle keeps the exit code readable once the process has ended.
    $null = $target.Handle
    $processes += $target
    $handle = WaitFor { WindowOf 'Oru Automation Target Class' $target.Id } ($Seconds * 1000)
    if (-not $handle) { throw 'the automation target showed no window' }
    ToFront $handle

    $program = Start-Process -FilePath $exe -WorkingDirectory $folder -PassThru
    $null = $program.Handle
    $processes += $program
    $main = WaitFor { WindowOf $MainWindowClass $program.Id } ($Seconds * 1000)
    if (-not $main) { throw "no window of class '$MainWindowClass' of process $($program.Id) within $Seconds s" }

    AssertBeside $program.Id (TargetCaret $handle 0) 'beside'

    [void][OruDesktop.User32]::PostMessageA($handle, $WM_MOVE_CARET, [IntPtr]40, [IntPtr]0)
    AssertBeside $program.Id (TargetCaret $handle 40) 'moved'

    [void][OruDesktop.User32]::PostMessageA($handle, $WM_SHOW_CARET, [IntPtr]0, [IntPtr]0)
    $gone = WaitFor { $null -eq (Label $program.Id) } ($Seconds * 1000)
    Shot 'hidden'
    if (-not $gone) {
        $message = "hidden: the label still shows at $((Label $program.Id) -join ',') with the caret hidden"
        throw $message
    }
    Say 'hidden: no label while the caret is hidden'

    $notepad = Start-Process -FilePath 'notepad.exe' -PassThru
    $processes += $notepad
    # By its class alone: where notepad.exe hands over to the Notepad app, the
    # window belongs to another process than the one started.
    $notepadWindow = WaitFor { FindWindow 'Notepad' } ($Seconds * 1000)
    if (-not $notepadWindow) { throw 'Notepad showed no window' }
    ToFront $notepadWindow
    [System.Windows.Forms.SendKeys]::SendWait('Hello')
    $info = New-Object OruDesktop.User32+GUITHREADINFO
    $info.cbSize = [System.Runtime.InteropServices.Marshal]::SizeOf($info)
    $deadline = [DateTime]::Now.AddSeconds(5)
    while (-not ([OruDesktop.User32]::GetGUIThreadInfo(0, [ref]$info) -and $info.hwndCaret -ne [IntPtr]::Zero)) {
        if ([DateTime]::Now -gt $deadline) { throw "Notepad's thread shows no system caret" }
        Start-Sleep -Milliseconds 50
    }
    $rect = $info.rcCaret
    [void][OruDesktop.User32]::MapWindowPoints($info.hwndCaret, [IntPtr]::Zero, [ref]$rect, 2)
    AssertBeside $program.Id @($rect.Left, $rect.Top, $rect.Right, $rect.Bottom) 'notepad'

    ExitProgram $main $program $IDM_EXIT $Seconds
    if ($target.HasExited) { throw "the automation target ended, exit code $($target.ExitCode)" }
    AssertShots
    Say 'the caret UI Automation tells: beside it, after its move, gone when hidden; beside Notepad as before'
}
catch {
    Say "automation caret test failed: $_"
    throw
}
finally {
    foreach ($process in $processes) {
        if (-not $process.HasExited) { Stop-Process -Id $process.Id -Force -ErrorAction SilentlyContinue }
    }
    RemoveRunValue 'OruQuelt-uia-'
    Remove-Item -LiteralPath $folder -Recurse -Force -ErrorAction SilentlyContinue
    if ($Log) { $null = Stop-Transcript }
}
