const panels = [1, 2, 3];

export function GridTiePlaceholder() {
  return (
    <div>
      {panels.map((panel) => (
        <div key={panel} className="mx-auto mt-[50px] w-[90%] border-2 border-dashed border-primary">
          <h1 className="py-[100px] text-center font-bold">Grid Tie system</h1>
        </div>
      ))}
    </div>
  );
}
